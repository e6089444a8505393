#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers typed by the user or sent as text, read strictly and the same in every
// locale: the whole text must be the number. An empty text, blanks around it or a
// thousands separator make it invalid; callers count an invalid number as 0.
class NumberText final {
public:
    // A leading sign, digits, a decimal point and an exponent ("-12.5e3", "+.5").
    // A number past the range of a double is infinite ("1e400"), one too small for
    // it is 0 ("1e-400"); neither is invalid.
    static std::optional<double> decimal(std::string_view text);
    // A leading sign and digits only; no fraction, nothing outside the 64-bit range.
    static std::optional<std::int64_t> integer(std::string_view text);

    static double decimalOrZero(std::string_view text) { return decimal(text).value_or(0.0); }
    static std::int64_t integerOrZero(std::string_view text) { return integer(text).value_or(0); }
};
