#include "session/ValidationError.h"

#include <gtest/gtest.h>

#include "platform/StringTable.h"
#include "session/LocalizationSystem.h"

TEST(ValidationError, DescriptionsComeFromTheDefaultTableWhateverLanguageIsSet) {
    const auto english = StringTable::forLanguage("en");
    const auto french = StringTable::forLanguage("fr");
    ASSERT_TRUE(english && french);
    const std::string invalidMessage = *english->find("Login.invalidEmailMessage");
    ASSERT_NE(invalidMessage, *french->find("Login.invalidEmailMessage"));
    ASSERT_NE(*english->find("Email-Id should not be empty."),
              *french->find("Email-Id should not be empty."));

    // Nobody has chosen a language in this home, so the default table is English; a
    // language chosen later does not change the descriptions.
    LocalizationSystem::shared().setLanguage("fr");

    struct Case {
        const char* rule;
        ValidationError error;
        std::string description;
    };
    const Case cases[] = {
        {"empty: the whole sentence is the key", ValidationError::empty("Email-Id"),
         "Email-Id should not be empty."},
        {"empty: an untranslated sentence shows as written", ValidationError::empty("Name"),
         "Name should not be empty."},
        {"invalid character: the requirement goes in as is, quotes included",
         ValidationError::invalidCharacterFound("'@' & '.'"),
         "Your email id is invalid, Email id must contain the ''@' & '.''."},
        {"custom: a key shows its text", ValidationError::custom("Login.invalidEmailMessage"),
         invalidMessage},
        {"custom: any other message shows as written",
         ValidationError::custom("Could not connect to server"), "Could not connect to server"},
        {"custom without a message is the empty text", ValidationError::custom(std::nullopt), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.error.description(), c.description);
    }
}
