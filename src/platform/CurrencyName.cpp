#include "platform/CurrencyName.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// The symbols the catalogues write, longest first so that "A$" is not read as "$".
constexpr std::array<std::pair<const char*, const char*>, 8> symbols = {{
    {"A$", "AUD"},
    {"C$", "CAD"},
    {"CHF", "CHF"},
    {"kr", "SEK"},
    {"€", "EUR"},
    {"£", "GBP"},
    {"¥", "JPY"},
    {"$", "USD"},
}};

// ICU's plural keyword ("one", "other", ...) for the number in the language.
std::string pluralKeyword(const std::string& wholeNumber, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || !rules) return "other";
    char* end = nullptr;
    const double number = std::strtod(wholeNumber.c_str(), &end);
    if (end == wholeNumber.c_str()) return "other";
    std::string keyword;
    rules->select(number).toUTF8String(keyword);
    return keyword;
}

}  // namespace

std::string CurrencyName::isoCode(const std::string& currency) {
    const bool isCode =
        currency.size() == 3 && std::all_of(currency.begin(), currency.end(),
                                            [](unsigned char c) { return std::isupper(c); });
    if (isCode) return currency;
    for (const auto& [symbol, code] : symbols) {
        if (currency == symbol) return code;
    }
    return {};
}

std::string CurrencyName::spoken(const std::string& currency, const std::string& wholeNumber,
                                 const std::string& languageCode) {
    const std::string code = isoCode(currency);
    if (code.empty()) return wholeNumber + " " + currency;
    const icu::Locale locale(languageCode.c_str());
    const std::string keyword = pluralKeyword(wholeNumber, locale);
    icu::UnicodeString isoCode = icu::UnicodeString::fromUTF8(code);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* name = ucurr_getPluralName(isoCode.getTerminatedBuffer(), locale.getName(),
                                            &isChoiceFormat, keyword.c_str(), &length, &status);
    // ICU answers the code itself for a currency it has no name of.
    if (U_FAILURE(status) || !name) return wholeNumber + " " + currency;
    std::string text;
    icu::UnicodeString(name, length).toUTF8String(text);
    return wholeNumber + " " + text;
}
