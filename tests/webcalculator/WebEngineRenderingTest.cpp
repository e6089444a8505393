#include "webcalculator/WebEngineRendering.h"

#include <gtest/gtest.h>

namespace {

struct FlagsCase {
    const char* rule;
    const char* given;
    const char* started;
};

void PrintTo(const FlagsCase& row, std::ostream* out) {
    *out << row.rule;
}

class WebEngineRenderingRule : public testing::TestWithParam<FlagsCase> {};

TEST_P(WebEngineRenderingRule, TheEngineStartsWithoutItsGpuProcessKeepingTheGivenSwitches) {
    EXPECT_EQ(WebEngineRendering::softwareFlags(GetParam().given), GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebEngineRenderingRule,
    testing::Values(FlagsCase{"NoSwitchesGetTheOne", "", "--disable-gpu"},
                    FlagsCase{"GivenSwitchesStayFirst", "--no-sandbox",
                              "--no-sandbox --disable-gpu"},
                    FlagsCase{"PresentAlreadyIsNotRepeated", "--disable-gpu --no-sandbox",
                              "--disable-gpu --no-sandbox"},
                    FlagsCase{"TheOneDashFormCounts", "-disable-gpu", "-disable-gpu"},
                    FlagsCase{"ALongerSwitchIsAnother", "--disable-gpu-compositing",
                              "--disable-gpu-compositing --disable-gpu"}),
    [](const auto& info) { return std::string(info.param.rule); });

}  // namespace
