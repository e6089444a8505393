#include "session/ValidationError.h"

#include <gtest/gtest.h>

#include "NamedCase.h"
#include "TestSupport.h"
#include "platform/StringTable.h"
#include "session/LocalizationSystem.h"

namespace {

std::string englishText(const std::string& key) {
    return *StringTable::forLanguage("en")->find(key);
}

struct DescriptionCase {
    const char* rule;
    ValidationError error;
    std::string description;  // as written, or the key of its English text
    bool fromTable = false;
};

class ValidationErrorDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

std::vector<DescriptionCase> descriptionCases() {
    return {
        {"EmptyTheWholeSentenceIsTheKey", ValidationError::empty("Email-Id"),
         "Email-Id should not be empty."},
        {"EmptyAnUntranslatedSentenceShowsAsWritten", ValidationError::empty("Name"),
         "Name should not be empty."},
        {"InvalidCharacterTheRequirementGoesInAsIsQuotesIncluded",
         ValidationError::invalidCharacterFound("'@' & '.'"),
         "Your email id is invalid, Email id must contain the ''@' & '.''."},
        {"CustomAKeyShowsItsText", ValidationError::custom("Login.invalidEmailMessage"),
         "Login.invalidEmailMessage", true},
        {"CustomAnyOtherMessageShowsAsWritten",
         ValidationError::custom("Could not connect to server"), "Could not connect to server"},
        {"CustomWithoutAMessageIsTheEmptyText", ValidationError::custom(std::nullopt), ""},
    };
}

}  // namespace

TEST_P(ValidationErrorDescriptionTest, DescriptionsComeFromTheDefaultTableWhateverLanguageIsSet) {
    // Nobody has chosen a language in these defaults, so the default table is English; a
    // language chosen later does not change the descriptions.
    UserDefaults defaults(TestSupport::home() / "descriptions.json");
    defaults.removeAll();
    LocalizationSystem strings(defaults);
    strings.setLanguage("fr");
    const auto& row = GetParam();
    EXPECT_EQ(row.error.description(strings),
              row.fromTable ? englishText(row.description) : row.description);
}

INSTANTIATE_TEST_SUITE_P(ValidationError, ValidationErrorDescriptionTest,
                         testing::ValuesIn(descriptionCases()), NamedCase());

TEST(ValidationError, DescriptionsComeFromTheTablesItIsGiven) {
    const auto english = StringTable::forLanguage("en");
    const auto french = StringTable::forLanguage("fr");
    ASSERT_TRUE(english && french);
    ASSERT_NE(*english->find("Email-Id should not be empty."),
              *french->find("Email-Id should not be empty."));
    // Tables whose default language is French, beside the app's English ones.
    UserDefaults defaults(TestSupport::home() / "french.json");
    defaults.setStringArray(LocalizationSystem::appleLanguagesKey, {"fr"});
    const LocalizationSystem frenchStrings(defaults);
    const auto empty = ValidationError::empty("Email-Id");
    EXPECT_EQ(empty.description(frenchStrings), *french->find("Email-Id should not be empty."));
    EXPECT_EQ(ValidationError::custom("Login.invalidEmailMessage").description(frenchStrings),
              *french->find("Login.invalidEmailMessage"));
}
