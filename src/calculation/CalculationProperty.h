#pragma once

#include <cstdint>

#include "platform/UserDefaults.h"

// The calculation's constants. They pass through the user defaults: reading the
// months-per-year factor writes "Capital" and "noOfMonthsInYear" first and reads the
// factor back, so the stored value is the one in force.
class CalculationProperty final {
public:
    explicit CalculationProperty(UserDefaults& userDefault) : userDefault(userDefault) {}

    // 12 unless the stored value cannot be read back (then 0).
    std::int64_t noOfMonthsInYear() const;

private:
    static constexpr std::int64_t capital = 0;
    static constexpr std::int64_t monthsInYear = 12;
    UserDefaults& userDefault;
};
