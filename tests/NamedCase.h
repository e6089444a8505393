#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a parameterised test after the rule it checks: the row's `rule`,
// an identifier (letters, digits, underscores). A failing row then shows by its name,
// and the other rows still run.
struct NamedCase {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.rule;
    }
};
