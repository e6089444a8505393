#include "platform/NumberText.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// from_chars takes a minus sign but no plus sign; a plus sign is taken here, and
// only in front of the number itself.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        return text.substr(1);
    }
    return text;
}

// A well-formed number too large or too small for a double: what strtod makes of
// it in the C locale, infinity with its sign or a (signed) zero or tiny value, as
// a strict reader of the number gives it. The calculation's rules for figures that
// are not finite take it from there.
double beyondRange(std::string_view text) {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string whole(text);
    return strtod_l(whole.c_str(), nullptr, plain);
}

}  // namespace

std::optional<double> NumberText::decimal(std::string_view text) {
    text = withoutPlus(text);
    // Digits or a point must open the number (after a minus sign): this keeps out
    // "inf", "nan" and hexadecimal forms.
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (first >= text.size()) return std::nullopt;
    if (!std::isdigit(static_cast<unsigned char>(text[first])) && text[first] != '.') {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) return beyondRange(text);
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> NumberText::integer(std::string_view text) {
    text = withoutPlus(text);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
