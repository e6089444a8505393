#pragma once

#include "StandinProcess.h"

// Starts the stand-in as the local `name`, with the constructor's arguments if any, and
// ends the test there, with the stand-in's own words, when it did not start: nothing a
// test checks after that point would say anything about the code under test.
#define ASSERT_STANDIN(name, ...)                  \
    StandinProcess name __VA_OPT__((__VA_ARGS__)); \
    ASSERT_TRUE(name.running()) << name.startFailure()

// The same for a Qt Test function.
#define QVERIFY_STANDIN(name, ...)                 \
    StandinProcess name __VA_OPT__((__VA_ARGS__)); \
    QVERIFY2(name.running(), name.startFailure().c_str())
