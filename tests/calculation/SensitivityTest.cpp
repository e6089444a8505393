#include "calculation/Sensitivity.h"

#include <gtest/gtest.h>

#include "WorkedExamples.h"

namespace {

using Row = Sensitivity::Row;
using Factor = Sensitivity::Factor;

// Worked by hand from the two examples at 20 cases a month (each cost truncated
// before the difference, as shown). Service and transactional amounts scale with
// 1 / MTR: current (124920 + 10968 / m) / 240, future (78240 + 9512 / m) / 240.
// Cases c: current 6250 / c + 253.7, future 2500 / c + 240.633...
TEST(SensitivityTest, WorkedExamplesTable) {
    const auto current = WorkedExamples::currentFigures();
    const auto future = WorkedExamples::futureFigures();
    EXPECT_EQ(Sensitivity::saving(current, future, 20), 566 - 365);
    const std::vector<Row> expected = {
        {Factor::mtr, -0.5, 611 - 405},           {Factor::mtr, -0.25, 581 - 378},
        {Factor::mtr, 0.25, 557 - 357},           {Factor::mtr, 0.5, 550 - 352},
        {Factor::casesPerMonth, -0.5, 878 - 490}, {Factor::casesPerMonth, -0.25, 670 - 407},
        {Factor::casesPerMonth, 0.25, 503 - 340}, {Factor::casesPerMonth, 0.5, 462 - 323},
    };
    EXPECT_EQ(Sensitivity::table(current, future, 20), expected);
}

// A future mix dearer per case than today's loses its saving as the volume grows and
// shows it as a negative saving, not as 0.
TEST(SensitivityTest, ExtraCostStaysNegative) {
    auto current = WorkedExamples::currentFigures();
    auto future = WorkedExamples::futureFigures();
    future.singleUsePrice[0] = 1000;  // 3750 / c - 16.93 per procedure
    const auto rows = Sensitivity::table(current, future, 300);
    // 450 cases: current 267.59, future 276.19.
    EXPECT_EQ(rows.back().factor, Factor::casesPerMonth);
    EXPECT_EQ(rows.back().savingPerProcedure, 267 - 276);
}

}  // namespace
