#include "calculation/PlausibilityCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "NamedCase.h"

// A text as typed into a share or case field, and what the note suggests.
struct TypedText {
    const char* rule;
    const char* text;
    std::optional<std::string> suggestion;
};

namespace {

class ReadAsZeroTest : public testing::TestWithParam<TypedText> {};

TEST_P(ReadAsZeroTest, SuggestsTheTextTheReaderTakes) {
    EXPECT_EQ(PlausibilityCheck::readAsZero(GetParam().text), GetParam().suggestion);
}

INSTANTIATE_TEST_SUITE_P(
    TypedTexts, ReadAsZeroTest,
    testing::Values(TypedText{"ThousandsComma", "1,200", "1200"},
                    TypedText{"TwoThousandsCommas", "1,200,000", "1200000"},
                    TypedText{"ThousandsPoint", "1.200", "1200"},
                    TypedText{"InnerSpace", "1 200", "1200"},
                    TypedText{"NoBreakSpace",
                              "1\xC2\xA0"
                              "200",
                              "1200"},
                    TypedText{"NarrowNoBreakSpace",
                              "1\xE2\x80\xAF"
                              "200",
                              "1200"},
                    TypedText{"SwissApostrophe", "1'200", "1200"},
                    TypedText{"SurroundingSpaces", " 20 ", "20"},
                    TypedText{"GoodNumberHasNoNote", "1200", std::nullopt},
                    TypedText{"EmptyTextHasNoNote", "", std::nullopt},
                    TypedText{"DecimalCommaIsNoWholeNumber", "12,5", std::nullopt},
                    TypedText{"MisplacedGroupIsNoNumber", "12,00", std::nullopt},
                    TypedText{"DecimalShareIsNotASeparatorSlip", "50.5", std::nullopt},
                    TypedText{"WordsHaveNoNote", "twenty", std::nullopt},
                    TypedText{"MixedSeparatorsHaveNoNote", "1,200.000", std::nullopt}),
    NamedCase());

TEST(PlausibilityCheckTest, MtrOutsideFiveToTwoHundred) {
    for (const double fine : {5.0, 8.0, 29.0, 200.0})
        EXPECT_TRUE(PlausibilityCheck::isMtrPlausible(fine)) << fine;
    for (const double odd : {0.0, 4.9, 200.5, 1e9})
        EXPECT_FALSE(PlausibilityCheck::isMtrPlausible(odd)) << odd;
}

TEST(PlausibilityCheckTest, CatalogueOlderThanThirtyDays) {
    using namespace std::chrono;
    const auto now = sys_days(year(2026) / December / 13) + hours(2);
    EXPECT_EQ(PlausibilityCheck::staleCatalogueDay("12.11.2026, 09:15 AM", now), "12.11.2026");
    // Exactly thirty days old is still current.
    EXPECT_EQ(PlausibilityCheck::staleCatalogueDay("13.11.2026, 09:15 AM", now), std::nullopt);
    EXPECT_EQ(PlausibilityCheck::staleCatalogueDay("12.12.2026, 23:59 PM", now), std::nullopt);
    for (const char* unreadable : {"", "31.02.2026, 10:00 AM", "2026-11-01", "ab.cd.efgh"})
        EXPECT_EQ(PlausibilityCheck::staleCatalogueDay(unreadable, now), std::nullopt)
            << unreadable;
}

}  // namespace
