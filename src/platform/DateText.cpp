#include "platform/DateText.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <ctime>
#include <memory>
#include <regex>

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

// The fields as given, written by ICU's best pattern for `skeleton` in the language.
std::optional<std::string> written(int year, int month, int day, int hour, int minute,
                                   const char* skeleton, std::string_view locale) {
    const icu::Locale where(std::string(locale).c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The fields as stored, in a zone without offsets, so that they are written unchanged.
    const std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), where, status));
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status)) return std::nullopt;
    calendar->clear();
    calendar->set(year, month - 1, day, hour, minute);
    const UDate when = calendar->getTime(status);
    // A "j" in the skeleton: the hour as the language counts it, to 23 or to 12 with AM/PM.
    const icu::UnicodeString pattern = patterns->getBestPattern(skeleton, status);
    icu::SimpleDateFormat writer(pattern, where, status);
    if (U_FAILURE(status)) return std::nullopt;
    writer.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    writer.format(when, text);
    std::string out;
    text.toUTF8String(out);
    return out;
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

std::optional<std::string> DateText::localDayAndTime(std::string_view stored,
                                                     std::string_view locale) {
    static const std::regex form("^(\\d{2})\\.(\\d{2})\\.(\\d{4}), (\\d{2}):(\\d{2})(\\D.*)?$");
    const std::string text(stored);
    std::smatch found;
    if (!std::regex_match(text, found, form)) return std::nullopt;
    const int day = std::stoi(found[1]), month = std::stoi(found[2]), year = std::stoi(found[3]);
    const int hour = std::stoi(found[4]), minute = std::stoi(found[5]);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
        return std::nullopt;

    return written(year, month, day, hour, minute, "yMdjm", locale);
}

std::optional<std::string> DateText::localDay(std::string_view isoDay, std::string_view locale) {
    static const std::regex form("^(\\d{4})-(\\d{2})-(\\d{2})$");
    const std::string text(isoDay);
    std::smatch found;
    if (!std::regex_match(text, found, form)) return std::nullopt;
    const int year = std::stoi(found[1]), month = std::stoi(found[2]), day = std::stoi(found[3]);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return written(year, month, day, 0, 0, "yMd", locale);
}
