#include "platform/DateText.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "NamedCase.h"

TEST(DateText, PatternsOfTheReportsInLocalTime) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // 2026-03-04 13:05:09 UTC is 14:05:09 in Berlin (winter time).
    const auto time = std::chrono::system_clock::from_time_t(1772629509);
    struct Case {
        std::string_view pattern;
        const char* expected;
    };
    const Case cases[] = {
        {DateText::day, "04.03.2026"},
        {DateText::fileStamp, "04.03.2026_02_05_09"},
        {DateText::dayAndTime, "04.03.2026, 14:05 PM"},
        {"yy 'at' H", "26 at 14"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText::format(time, c.pattern), c.expected) << c.pattern;
    }
    unsetenv("TZ");
    tzset();
}

TEST(DateText, MidnightAndNoonOnTheTwelveHourClock) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto midnight = std::chrono::system_clock::from_time_t(1772582400);  // 2026-03-04 00:00
    EXPECT_EQ(DateText::format(midnight, "hh a"), "12 AM");
    EXPECT_EQ(DateText::format(midnight + std::chrono::hours(12), "hh a"), "12 PM");
    unsetenv("TZ");
    tzset();
}

struct AmPmCase {
    const char* rule;
    const char* locale;
    int hour;  // UTC, the test's time zone
    const char* expected;
};

class DateTextAmPmTest : public testing::TestWithParam<AmPmCase> {};

TEST_P(DateTextAmPmTest, TheMarkIsTheLocalesOwn) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto midnight = std::chrono::system_clock::from_time_t(1772582400);  // 2026-03-04 00:00
    const auto time = midnight + std::chrono::hours(GetParam().hour) + std::chrono::minutes(5);
    EXPECT_EQ(DateText::format(time, DateText::dayAndTime, GetParam().locale),
              std::string("04.03.2026, ") + (GetParam().hour < 10 ? "0" : "") +
                  std::to_string(GetParam().hour) + ":05 " + GetParam().expected);
    unsetenv("TZ");
    tzset();
}

const AmPmCase amPmCases[] = {
    {"EnglishMorning", "en", 9, "AM"},
    {"EnglishAfternoon", "en", 14, "PM"},
    {"German", "de", 14, "PM"},
    {"SpanishMorning", "es", 9, "a.\u00a0m."},
    {"SpanishAfternoon", "es", 14, "p.\u00a0m."},
    {"ArabicMorning", "ar", 9, "\u0635"},
    {"ArabicAfternoon", "ar", 14, "\u0645"},
    {"ACodeWithoutLocaleDataGetsTheRootMark", "au", 14, "PM"},
};
INSTANTIATE_TEST_SUITE_P(DateText, DateTextAmPmTest, testing::ValuesIn(amPmCases), NamedCase());

// A stored day and time (hours to 23, whatever mark follows) is written as each language writes
// a date and a time: 24-hour in German, French and Spanish, with AM/PM in English; a text of
// another form is left to the caller.
TEST(DateText, StoredDayAndTimeInEachLanguagesForm) {
    const struct {
        const char* rule;
        const char* stored;
        const char* locale;
        std::optional<std::string> written;
    } cases[] = {
        {"German: day first, 24 hours", "14.12.2026, 19:05 PM", "de", "14.12.2026, 19:05"},
        {"French: slashes, 24 hours", "14.12.2026, 07:23 AM", "fr", "14/12/2026 07:23"},
        {"Spanish: slashes, 24 hours", "14.12.2026, 19:05 PM", "es", "14/12/2026, 19:05"},
        {"English: month first, 12 hours", "14.12.2026, 19:05 PM", "en",
         "12/14/2026, 7:05\u202fPM"},
        {"without a mark", "01.02.2026, 00:00", "de", "1.2.2026, 00:00"},
        {"another form", "2026-11-30", "de", std::nullopt},
        {"no such month", "14.13.2026, 07:23 AM", "de", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DateText::localDayAndTime(c.stored, c.locale), c.written);
    }
}

// A catalogue's day ("yyyy-MM-dd") is written as each language writes a date; any other text
// is left to the caller.
TEST(DateText, CatalogueDayInEachLanguagesForm) {
    const struct {
        const char* rule;
        const char* day;
        const char* locale;
        std::optional<std::string> written;
    } cases[] = {
        {"English: month first", "2026-11-01", "en", "11/1/2026"},
        {"German: day first, dots", "2026-11-01", "de", "1.11.2026"},
        {"French: day first, slashes", "2026-11-01", "fr", "01/11/2026"},
        {"Spanish: day first, slashes", "2026-11-01", "es", "1/11/2026"},
        {"a day and time", "01.11.2026, 07:23 AM", "de", std::nullopt},
        {"no such month", "2026-13-01", "de", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DateText::localDay(c.day, c.locale), c.written);
    }
}
