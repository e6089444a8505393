#include "webcalculator/WebEngineSandbox.h"

#include <gtest/gtest.h>

namespace {

struct SandboxCase {
    const char* rule;
    WebEngineSandbox::Process process;
    bool refuses;
};

void PrintTo(const SandboxCase& row, std::ostream* out) {
    *out << row.rule;
}

class WebEngineSandboxRule : public testing::TestWithParam<SandboxCase> {};

TEST_P(WebEngineSandboxRule, RefusesOnlyRootWithTheSandboxOn) {
    EXPECT_EQ(WebEngineSandbox::refusesToStart(GetParam().process), GetParam().refuses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebEngineSandboxRule,
    testing::Values(
        SandboxCase{"AnOrdinaryUserStarts", {false, false, ""}, false},
        SandboxCase{"RootWithTheSandboxOnIsRefused", {true, false, ""}, true},
        SandboxCase{"RootWithTheVariableSetStarts", {true, true, ""}, false},
        SandboxCase{"RootWithTheSwitchStarts", {true, false, "--disable-gpu --no-sandbox"}, false},
        SandboxCase{"RootWithTheOneDashSwitchStarts", {true, false, "-no-sandbox"}, false},
        SandboxCase{"OtherSwitchesLeaveTheSandboxOn",
                    {true, false, "--disable-gpu --no-sandboxes no-sandbox"},
                    true}),
    [](const auto& info) { return std::string(info.param.rule); });

}  // namespace
