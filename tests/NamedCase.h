#pragma once

#include <gtest/gtest.h>

#include <ostream>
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

// A row prints as its rule, in failure messages and in the names ctest lists. Found for
// row types declared outside an unnamed namespace.
template <class Case>
requires requires(const Case& row) {
    std::string(row.rule);
}
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.rule;
}
