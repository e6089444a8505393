#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Dates as texts in the device's time zone, by a small subset of the Unicode date
// patterns: yyyy, MM, dd, HH (0-23), hh (1-12), mm, ss, a (the locale's AM/PM symbol,
// from ICU's locale data). Any other character is copied; text between single quotes
// is copied without the quotes. A locale is a language code ("en", "es", "ar"); one
// without locale data gets the root locale's "AM"/"PM".
class DateText final {
public:
    static constexpr std::string_view day = "dd.MM.yyyy";
    static constexpr std::string_view fileStamp = "dd.MM.yyyy_hh_mm_ss";
    static constexpr std::string_view dayAndTime = "dd.MM.yyyy, HH:mm a";

    static std::string format(std::chrono::system_clock::time_point time, std::string_view pattern,
                              std::string_view locale = "en");
    static std::string now(std::string_view pattern, std::string_view locale = "en");
    // A day and time stored as dayAndTime ("14.12.2026, 07:23 AM", its hours counted to 23)
    // written as the language writes a date and a time, by ICU's locale data: "14.12.2026,
    // 07:23" in German, "12/14/2026, 7:23 AM" in English. Nothing when the text is not of
    // that form.
    static std::optional<std::string> localDayAndTime(std::string_view stored,
                                                      std::string_view locale);
    // A day as the catalogue sends it ("2026-11-01") written as the language writes a date:
    // "11/1/2026" in English, "1.11.2026" in German. Nothing when the text is not of that form.
    static std::optional<std::string> localDay(std::string_view isoDay, std::string_view locale);
};
