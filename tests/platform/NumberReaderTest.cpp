#include "platform/NumberReader.h"

#include <gtest/gtest.h>

#include "NamedCase.h"
#include "ProcessLocale.h"
#include "TypedNumbers.h"

namespace {

class TypedNumberReading : public testing::TestWithParam<TypedNumbers::Row> {};

}  // namespace

// Each text reads the same under every desktop locale: the app's language alone decides.
TEST_P(TypedNumberReading, GivesTheNumberMeantOrSaysWhyNot) {
    const TypedNumbers::Row& row = GetParam();
    for (const char* desktop : desktopLocales) {
        const ProcessLocale locale(desktop);
        ASSERT_TRUE(locale.installed()) << desktop << " is not installed: run scripts/setup";
        for (size_t at = 0; at < TypedNumbers::languages.size(); ++at) {
            SCOPED_TRACE(std::string(desktop) + ", app in " + TypedNumbers::languages[at]);
            const auto read = NumberReader(TypedNumbers::languages[at]).decimal(row.typed);
            if (const auto* value = std::get_if<double>(&row.readings[at])) {
                ASSERT_TRUE(read.has_value()) << static_cast<int>(read.error().problem);
                EXPECT_EQ(*read, *value);
            } else {
                ASSERT_FALSE(read.has_value()) << *read;
                EXPECT_EQ(read.error().problem, std::get<NumberReader::Problem>(row.readings[at]));
                EXPECT_EQ(read.error().typed, row.typed);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NumberReader, TypedNumberReading, testing::ValuesIn(TypedNumbers::rows),
                         NamedCase());

TEST(NumberReader, FieldsShowTheLanguagesDecimalMarkAndReadItBack) {
    for (const char* language : TypedNumbers::languages) {
        SCOPED_TRACE(language);
        const NumberReader reader(language);
        for (const double value : {1234.5, -0.25, 3.5, 9800.0, 1e-13, 25000.0}) {
            const auto read = reader.decimal(reader.fieldText(value));
            ASSERT_TRUE(read.has_value()) << reader.fieldText(value);
            EXPECT_EQ(*read, value);
        }
    }
    EXPECT_EQ(NumberReader("de").fieldText(1234.5), "1234,5");
    EXPECT_EQ(NumberReader("en").fieldText(1234.5), "1234.5");
    EXPECT_EQ(NumberReader("fr").fieldText(std::string("43.5")), "43,5");
    // A stored text that is no number is shown as it is, so the person sees what is there.
    EXPECT_EQ(NumberReader("fr").fieldText(std::string("abc")), "abc");
    EXPECT_EQ(NumberReader::plain(1234.5), "1234.5");
}

TEST(NumberReader, AnAmbiguousTextNamesBothReadingsInTheLanguagesForm) {
    const NumberReader german("de");
    const auto read = german.decimal("1.200");
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().groupedReading, 1200);
    EXPECT_EQ(read.error().pointReading, 1.2);
    const TextLookup texts([](const std::string& key) { return key + ": %@ / %@ / %@"; },
                           [] { return std::string("de"); });
    EXPECT_EQ(german.message(read.error(), texts), "Number.Refused.Ambiguous: 1.200 / 1200 / 1,2");
    // Every other refusal shows the form the field wants.
    EXPECT_EQ(german.message(german.decimal("12a").error(), texts),
              "Number.Refused.NotANumber: 1234,5 / %@ / %@");
    EXPECT_EQ(NumberReader("en").message(NumberReader("en").decimal("").error(), texts),
              "Number.Refused.Empty: 1234.5 / %@ / %@");
}
