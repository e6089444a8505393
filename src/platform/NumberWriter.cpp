#include "platform/NumberWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/NumberFormatter.h"

namespace {

std::string icuLocaleName(const std::string& languageCode) {
    // The catalogue's code for Australia is no ICU language.
    return languageCode == "au" ? "en_AU" : languageCode;
}

bool writesZero(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

bool endsInLetter(const std::string& text) {
    if (text.empty()) return false;
    const unsigned char last = static_cast<unsigned char>(text.back());
    return (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
}

}  // namespace

NumberWriter::NumberWriter(std::string languageCode)
    : language(std::move(languageCode)), localeName(icuLocaleName(language)) {}

std::string NumberWriter::written(double value, int minimumDigits, int maximumDigits) const {
    const double finite = std::isfinite(value) ? value : 0.0;
    const std::string digits = NumberFormatter(localeName, minimumDigits, maximumDigits)
                                   .string(std::fabs(finite))
                                   .value_or("0");
    return finite < 0 && !writesZero(digits) ? minusSign + digits : digits;
}

std::string NumberWriter::amount(const std::string& currency, double value,
                                 int fractionDigits) const {
    const double finite = std::isfinite(value) ? value : 0.0;
    const double shown = fractionDigits > 0 ? finite : std::trunc(finite);
    const std::string figure = written(std::fabs(shown), fractionDigits, fractionDigits);
    const std::string sign = shown < 0 && !writesZero(figure) ? minusSign : "";
    return sign + currency + (endsInLetter(currency) ? noBreakSpace : "") + figure;
}

std::string NumberWriter::percent(double value, int maximumFractionDigits) const {
    return withUnit(decimal(value, maximumFractionDigits), "%");
}

std::string NumberWriter::decimal(double value, int maximumFractionDigits) const {
    return written(value, 0, maximumFractionDigits);
}

std::string NumberWriter::count(std::int64_t value) const {
    return written(static_cast<double>(value), 0, 0);
}

std::string NumberWriter::withUnit(const std::string& figure, const std::string& unit) {
    return figure + noBreakSpace + unit;
}

std::string NumberWriter::plainWholeNumber(double value) {
    static const NumberFormatter plain("en", 0, 0, NumberFormatter::Grouping::none);
    const double whole = std::isfinite(value) ? std::trunc(value) : 0.0;
    return plain.string(whole + 0.0).value_or("0");
}

std::string NumberWriter::decimalMark() const {
    const std::string half = NumberFormatter(localeName, 1, 1, NumberFormatter::Grouping::none)
                                 .string(0.5)
                                 .value_or(".");
    // "0.5", "0,5": what stands between the digits.
    const auto first = half.find('0');
    const auto last = half.rfind('5');
    if (first == std::string::npos || last == std::string::npos || last <= first + 1) return ".";
    return half.substr(first + 1, last - first - 1);
}

std::string NumberWriter::cellNumber(double value, const std::string& mark) {
    if (!std::isfinite(value)) return "";
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string cell(buffer, end);
    if (const auto point = cell.find('.'); point != std::string::npos) cell.replace(point, 1, mark);
    return cell;
}
