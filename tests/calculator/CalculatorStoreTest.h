#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/RunLoop.h"
#include "session/UserSelectedCountry.h"

// The calculator's view models over real parts: the store file holding the worked
// examples' catalogue, the user defaults emptied, and a run loop as the main queue.
class CalculatorStoreTest : public testing::Test {
protected:
    void SetUp() override;
    // Lets queued lookups finish and their main-queue work run, so nothing is left
    // for the next test.
    void TearDown() override;

    // A country with this currency text; none when there is no text.
    void selectCountry(const std::optional<std::string>& currency);

    RunLoop loop;
    std::shared_ptr<UserSelectedCountry> country =
        std::make_shared<UserSelectedCountry>(UserDefaults::standard());
};
