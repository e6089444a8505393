/*
 * Tests ChartYAxisScale::forBars, which builds a value axis from bar heights. The axis starts at
 * zero and tops out at the highest usable bar plus 15% headroom, or at 1 when no bar is positive.
 * Ticks run from zero in equal round steps and stay at or below the maximum.
 */
#include "calculator/ChartYAxisScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// Expected axis for a set of bars: top value, tick spacing and number of ticks.
struct ScaleCase {
    const char* rule;
    std::vector<double> bars;
    double maximum;
    double step;
    int tickCount;
};

// Rows print as their rule, in test output and in ctest names.
void PrintTo(const ScaleCase& row, std::ostream* out) {
    *out << row.rule;
}

class ValueAxisScale : public testing::TestWithParam<ScaleCase> {};

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

// Ticks are checked against multiples of the expected step, so the first tick must be zero.
TEST_P(ValueAxisScale, StartsAtZeroWithHeadroomAndRoundTicks) {
    const ScaleCase& expected = GetParam();
    const ChartYAxisScale scale = ChartYAxisScale::forBars(expected.bars);

    EXPECT_EQ(scale.minimum, 0);
    EXPECT_DOUBLE_EQ(scale.maximum, expected.maximum);
    // ASSERT stops the test on a size mismatch before the loop indexes ticks.
    ASSERT_EQ(scale.ticks.size(), std::size_t(expected.tickCount));
    for (std::size_t index = 0; index < scale.ticks.size(); ++index) {
        // Tolerance scales with the step, so huge steps such as 2.5e307 compare sensibly.
        EXPECT_NEAR(scale.ticks[index], index * expected.step, expected.step * 1e-9) << index;
    }
    EXPECT_LE(scale.ticks.size(), std::size_t(ChartYAxisScale::labelCount + 1));
    EXPECT_LE(scale.ticks.back(), scale.maximum * (1 + 1e-9));
}

// For example, 120 × 1.15 = 138, with ticks 0, 20 … 120 making seven. The tiny bar keeps a step of
// 0.1, so only the zero tick fits under 0.0115. At the largest double the maximum cannot grow, and
// steps of 2.5e307 give eight ticks up to 1.75e308.
INSTANTIATE_TEST_SUITE_P(
    ChartAxes, ValueAxisScale,
    testing::Values(ScaleCase{"CostPerProcedureWorkedExample", {120, 98}, 138, 20, 7},
                    ScaleCase{"ThreeYearWorkedExample", {172800, 141120}, 198720, 25000, 8},
                    ScaleCase{"HighestBarCountsWhicheverItIs", {98, 120}, 138, 20, 7},
                    ScaleCase{"TwoAndAHalfStepKeepsOneFractionDigitAtMost", {15}, 17.25, 2.5, 7},
                    ScaleCase{"NoMoreThanLabelCountIntervals", {6.4}, 7.36, 1, 8},
                    ScaleCase{"AllZeroBarsGiveZeroToOne", {0, 0}, 1, 0.2, 6},
                    ScaleCase{"NoBarsGiveZeroToOne", {}, 1, 0.2, 6},
                    ScaleCase{"NegativeBarsRaiseNothing", {-50, 10}, 11.5, 2, 6},
                    ScaleCase{"NotFiniteBarsRaiseNothing", {notANumber, infinity, 10}, 11.5, 2, 6},
                    ScaleCase{"TinyBarKeepsTicksAtLeastATenthApart", {0.01}, 0.0115, 0.1, 1},
                    ScaleCase{"LargestDoubleHasNoHeadroomLeft",
                              {std::numeric_limits<double>::max()},
                              std::numeric_limits<double>::max(),
                              2.5e307,
                              8}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.rule); });
