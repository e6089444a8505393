#include "calculation/CalculationProperty.h"

std::int64_t CalculationProperty::noOfMonthsInYear() const {
    userDefault.setInteger("Capital", capital);
    userDefault.setInteger("noOfMonthsInYear", monthsInYear);
    return userDefault.integer("noOfMonthsInYear").value_or(0);
}
