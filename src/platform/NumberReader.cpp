#include "platform/NumberReader.h"

#include <unicode/dcfmtsym.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>
#include <cmath>

#include "platform/NumberText.h"
#include "platform/NumberWriter.h"

namespace {

constexpr std::string_view noBreakSpace = "\u00A0";
constexpr std::string_view narrowNoBreakSpace = "\u202F";
constexpr std::string_view minusSign = "\u2212";

std::string icuSymbol(const std::string& languageCode,
                      icu::DecimalFormatSymbols::ENumberFormatSymbol which, const char* otherwise) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(languageCode == "au" ? "en_AU" : languageCode.c_str());
    const icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return otherwise;
    std::string symbol;
    symbols.getConstSymbol(which).toUTF8String(symbol);
    return symbol.empty() ? otherwise : symbol;
}

// A blank that may stand around a number or between its groups.
size_t blankAt(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == ' ' || text[at] == '\t') return 1;
    for (const auto blank : {noBreakSpace, narrowNoBreakSpace}) {
        if (text.substr(at, blank.size()) == blank) return blank.size();
    }
    return 0;
}

std::string_view trimmed(std::string_view text) {
    while (const size_t blank = blankAt(text, 0))
        text.remove_prefix(blank);
    for (bool dropped = true; dropped && !text.empty();) {
        dropped = false;
        for (size_t width = 1; width <= 3 && width <= text.size(); ++width) {
            if (blankAt(text, text.size() - width) == width) {
                text.remove_suffix(width);
                dropped = true;
                break;
            }
        }
    }
    return text;
}

bool holdsCurrencySign(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c >= 0 && u_charType(c) == U_CURRENCY_SYMBOL) return true;
    }
    return false;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

size_t digitsAt(std::string_view text, size_t at) {
    size_t count = 0;
    while (at + count < text.size() && isDigit(text[at + count]))
        ++count;
    return count;
}

// "1.200", "-1.200": one to three digits, a point, exactly three digits.
bool looksGroupedByAPoint(std::string_view text) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    const size_t head = digitsAt(text, 0);
    return head >= 1 && head <= 3 && text.size() == head + 4 && text[head] == '.' &&
           digitsAt(text, head + 1) == 3;
}

// The text with its sign as "-" (U+2212 and a leading "+" read as a sign).
std::string withPlainSign(std::string_view text) {
    if (text.substr(0, minusSign.size()) == minusSign)
        return "-" + std::string(text.substr(minusSign.size()));
    return std::string(text);
}

}  // namespace

NumberReader::NumberReader(std::string languageCode)
    : mark(icuSymbol(languageCode, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".")),
      grouping(icuSymbol(languageCode, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",")) {}

std::optional<double> NumberReader::languageForm(std::string_view text) const {
    // Digits in groups of three after the first, each group after the same separator,
    // then the decimal mark and digits, then an exponent as the plain form has it.
    std::string plainText;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) plainText += text[at++];
    const size_t head = digitsAt(text, at);
    if (head == 0) return std::nullopt;
    plainText += text.substr(at, head);
    at += head;
    std::string separator;
    while (at < text.size()) {
        size_t width = blankAt(text, at);
        if (width == 0 && text.substr(at, grouping.size()) == grouping) width = grouping.size();
        if (width == 0) break;
        const std::string_view found = text.substr(at, width);
        if (!separator.empty() && found != separator) return std::nullopt;
        if (digitsAt(text, at + width) != 3 || head > 3) return std::nullopt;
        separator = found;
        plainText += text.substr(at + width, 3);
        at += width + 3;
    }
    if (text.substr(at, mark.size()) == mark) {
        at += mark.size();
        const size_t fraction = digitsAt(text, at);
        if (fraction == 0) return std::nullopt;
        plainText += "." + std::string(text.substr(at, fraction));
        at += fraction;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        plainText += std::string(text.substr(at));
        at = text.size();
    }
    if (at != text.size()) return std::nullopt;
    return NumberText::decimal(plainText);
}

Result<double, NumberReader::Refusal> NumberReader::decimal(std::string_view typed) const {
    const std::string text = withPlainSign(trimmed(typed));
    Refusal refusal{Problem::notANumber, std::string(typed)};
    if (text.empty()) {
        refusal.problem = Problem::empty;
        return refusal;
    }
    if (holdsCurrencySign(text)) {
        refusal.problem = Problem::currency;
        return refusal;
    }
    // Where the comma is the decimal mark, "1.200" may be meant either way.
    if (mark == "," && looksGroupedByAPoint(text)) {
        std::string grouped = text;
        grouped.erase(grouped.find('.'), 1);
        refusal.problem = Problem::ambiguous;
        refusal.groupedReading = NumberText::decimalOrZero(grouped);
        refusal.pointReading = NumberText::decimalOrZero(text);
        return refusal;
    }
    auto value = languageForm(text);
    if (!value) value = NumberText::decimal(text);
    if (!value) return refusal;
    if (!std::isfinite(*value)) {
        refusal.problem = Problem::tooLarge;
        return refusal;
    }
    return *value;
}

std::string NumberReader::plain(double value) {
    return NumberWriter::cellNumber(value);
}

std::string NumberReader::fieldText(double value) const {
    return NumberWriter::cellNumber(value, mark);
}

std::string NumberReader::fieldText(const std::string& plainText) const {
    const auto value = NumberText::decimal(plainText);
    return value && std::isfinite(*value) ? fieldText(*value) : plainText;
}

std::string NumberReader::message(const Refusal& refusal, const TextLookup& texts) const {
    const auto fill = [](std::string format, const std::string& value) {
        if (const auto at = format.find("%@"); at != std::string::npos)
            format.replace(at, 2, value);
        return format;
    };
    const std::string example = "1234" + mark + "5";
    switch (refusal.problem) {
        case Problem::empty:
            return fill(texts.text(emptyKey), example);
        case Problem::currency:
            return fill(texts.text(currencyKey), example);
        case Problem::tooLarge:
            return fill(texts.text(tooLargeKey), example);
        case Problem::ambiguous:
            return fill(fill(fill(texts.text(ambiguousKey), refusal.typed),
                             fieldText(refusal.groupedReading)),
                        fieldText(refusal.pointReading));
        case Problem::notANumber:
            break;
    }
    return fill(texts.text(notANumberKey), example);
}
