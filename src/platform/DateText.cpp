#include "platform/DateText.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <ctime>

namespace {

std::string amPmSymbol(bool afternoon, std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale(std::string(locale).c_str()), status);
    int32_t count = 0;
    const icu::UnicodeString* names = U_SUCCESS(status) ? symbols.getAmPmStrings(count) : nullptr;
    if (!names || count < 2) return afternoon ? "PM" : "AM";
    std::string symbol;
    names[afternoon ? 1 : 0].toUTF8String(symbol);
    return symbol;
}

std::string padded(int value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

std::string DateText::format(std::chrono::system_clock::time_point time, std::string_view pattern,
                             std::string_view locale) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);

    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            auto end = pattern.find('\'', i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
            case 'y': {
                const int year = local.tm_year + 1900;
                out += run == 2 ? padded(year % 100, 2) : padded(year, run);
                break;
            }
            case 'M':
                out += padded(local.tm_mon + 1, run);
                break;
            case 'd':
                out += padded(local.tm_mday, run);
                break;
            case 'H':
                out += padded(local.tm_hour, run);
                break;
            case 'h':
                out += padded(local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12, run);
                break;
            case 'm':
                out += padded(local.tm_min, run);
                break;
            case 's':
                out += padded(local.tm_sec, run);
                break;
            case 'a':
                out += amPmSymbol(local.tm_hour >= 12, locale);
                break;
            default:
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::string DateText::now(std::string_view pattern, std::string_view locale) {
    return format(std::chrono::system_clock::now(), pattern, locale);
}
