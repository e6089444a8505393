#include "platform/NumberFormatter.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>

#include "platform/Log.h"

struct NumberFormatter::Engine {
    icu::number::LocalizedNumberFormatter formatter;
};

namespace {

// ICU accepts 0 to 999 fraction digits; more than 15 say nothing about a double anyway.
constexpr int mostFractionDigits = 15;

int clampedDigits(int digits) {
    return std::clamp(digits, 0, mostFractionDigits);
}

}  // namespace

NumberFormatter::NumberFormatter(std::string localeName, int minimumFractionDigits,
                                 int maximumFractionDigits, Grouping grouping)
    : locale(std::move(localeName)),
      minimumDigits(clampedDigits(minimumFractionDigits)),
      maximumDigits(std::max(minimumDigits, clampedDigits(maximumFractionDigits))) {
    // createCanonical turns a POSIX name ("de_DE.UTF-8@euro") into ICU's form.
    const icu::Locale icuLocale = icu::Locale::createCanonical(locale.c_str());
    engine = std::make_shared<const Engine>(
        Engine{icu::number::NumberFormatter::withLocale(icuLocale)
                   .precision(icu::number::Precision::minMaxFraction(minimumDigits, maximumDigits))
                   .grouping(grouping == Grouping::none ? UNUM_GROUPING_OFF : UNUM_GROUPING_AUTO)});
}

std::optional<std::string> NumberFormatter::string(double value) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = engine->formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status)) {
        Log::write(std::string("NumberFormatter: ") + u_errorName(status) + " in locale " + locale);
        return std::nullopt;
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}
