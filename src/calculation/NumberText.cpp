#include "calculation/NumberText.h"

#include <cctype>
#include <charconv>

namespace {

// from_chars takes a minus sign but no plus sign; a plus sign is taken here, and
// only in front of the number itself.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        return text.substr(1);
    }
    return text;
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
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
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
