#include "session/LocalizationSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "TestSupport.h"
#include "platform/Log.h"
#include "shell/AppDependencies.h"

namespace {

using Languages = std::vector<std::string>;

// String tables of our own, so that the expected texts do not follow the translators:
// en, fr and de have tables, fr lacks one text, "es" is a broken file and no other code
// has a table.
class LocalizationSystemTest : public testing::Test {
protected:
    void SetUp() override {
        const auto resources = TestSupport::home() / "resources";
        TestSupport::writeFile(resources / "en.lproj" / "Localizable.strings",
                               R"("Login.heading" = "Sign In";
"Calculator.Screen.Title" = "Cost Calculator";
"Email-Id should not be empty." = "Email-Id should not be empty.";)");
        TestSupport::writeFile(resources / "fr.lproj" / "Localizable.strings",
                               R"("Login.heading" = "Connexion";
"Email-Id should not be empty." = "L'adresse e-mail ne doit pas être vide.";)");
        TestSupport::writeFile(resources / "de.lproj" / "Localizable.strings",
                               R"("Login.heading" = "Anmeldung";
"Calculator.Screen.Title" = "Kostenrechner";
"Email-Id should not be empty." = "Die E-Mail-Adresse darf nicht leer sein.";)");
        TestSupport::writeFile(resources / "es.lproj" / "Localizable.strings",
                               R"("Login.heading" = "Inicio de sesión")");  // no semicolon
        setenv("VELMORA_RESOURCES_DIR", resources.c_str(), 1);
    }

    // A user-defaults file of its own per call, holding the given language list.
    std::unique_ptr<UserDefaults> defaultsWith(const std::optional<Languages>& languages) {
        auto defaults = std::make_unique<UserDefaults>(TestSupport::home() /
                                                       ("defaults" + std::to_string(++made)));
        if (languages) defaults->setStringArray(LocalizationSystem::appleLanguagesKey, *languages);
        return defaults;
    }

    int made = 0;
};

}  // namespace

TEST_F(LocalizationSystemTest, SetLanguageStacksTheCodeAtTheFrontAndFlushesIt) {
    auto defaults = defaultsWith(Languages{"de"});
    LocalizationSystem system(*defaults);

    system.setLanguage("fr");
    system.setLanguage("fr");

    EXPECT_EQ(system.localizedString("Login.heading"), "Connexion");
    EXPECT_EQ(system.languageCode(), "fr");
    // What a restart reads from the file, not only what this process holds.
    UserDefaults reopened(defaults->file());
    EXPECT_EQ(reopened.stringArray("AppleLanguages"), (Languages{"fr", "fr", "de"}));
    // And the restart starts in the chosen language.
    EXPECT_EQ(LocalizationSystem(reopened).localizedString("Login.heading"), "Connexion");
}

TEST_F(LocalizationSystemTest, SetLanguageStartsTheListWhenThereIsNone) {
    auto defaults = defaultsWith(std::nullopt);
    LocalizationSystem(*defaults).setLanguage("de");
    EXPECT_EQ(UserDefaults(defaults->file()).stringArray("AppleLanguages"), (Languages{"de"}));
}

TEST_F(LocalizationSystemTest, ListenerHearsTheLanguageNowInUseUntilItIsRemoved) {
    auto defaults = defaultsWith(Languages{"de"});
    LocalizationSystem system(*defaults);
    Languages heard;
    system.setLanguageListener([&](const std::string& code) {
        // Told once the switch is made: look-ups already speak the new language.
        heard.push_back(code + ":" + system.localizedString("Login.heading"));
    });

    system.setLanguage("fr");
    system.setLanguage("xx");  // no table: the default table's language
    system.setLanguageListener({});
    system.setLanguage("en");

    EXPECT_EQ(heard, (Languages{"fr:Connexion", "de:Anmeldung"}));
}

TEST_F(LocalizationSystemTest, CodeWithoutTableFallsBackToTheDefaultTable) {
    auto defaults = defaultsWith(Languages{"de"});
    LocalizationSystem system(*defaults);
    for (const char* code : {"au", "xx", "es" /* broken file */}) {
        SCOPED_TRACE(code);
        system.setLanguage("fr");
        system.setLanguage(code);
        EXPECT_EQ(system.localizedString("Login.heading"), "Anmeldung");
        EXPECT_EQ(system.languageCode(), "de");
        EXPECT_EQ(defaults->stringArray("AppleLanguages")->front(), code);
    }
}

TEST_F(LocalizationSystemTest, KeyWithoutTextShowsTheKeyItself) {
    auto defaults = defaultsWith(Languages{"fr"});
    LocalizationSystem system(*defaults);
    EXPECT_EQ(system.localizedString("Calculator.Screen.Title"), "Calculator.Screen.Title");
    EXPECT_EQ(system.defaultString("Calculator.Screen.Title"), "Calculator.Screen.Title");
    EXPECT_EQ(system.localizedString(""), "");
}

TEST_F(LocalizationSystemTest, DefaultTableIsTheFirstListedLanguageWithATable) {
    struct Case {
        const char* rule;
        std::optional<Languages> languages;
        const char* heading;
        const char* code;
    };
    const Case cases[] = {
        {"first entry with a table wins", Languages{"de", "fr"}, "Anmeldung", "de"},
        {"entries without a table are passed over", Languages{"xx", "au", "fr", "de"}, "Connexion",
         "fr"},
        {"a broken table is passed over", Languages{"es", "de"}, "Anmeldung", "de"},
        {"no listed language has a table: development language", Languages{"xx", "au"}, "Sign In",
         "en"},
        {"empty list: development language", Languages{}, "Sign In", "en"},
        {"no list: development language", std::nullopt, "Sign In", "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        auto defaults = defaultsWith(c.languages);
        LocalizationSystem system(*defaults);
        EXPECT_EQ(system.localizedString("Login.heading"), c.heading);
        EXPECT_EQ(system.defaultString("Login.heading"), c.heading);
        EXPECT_EQ(system.languageCode(), c.code);
    }
}

TEST_F(LocalizationSystemTest, DefaultTableStaysTheStartUpLanguage) {
    // Sign-in errors are described in the language the application started in.
    auto defaults = defaultsWith(Languages{"de"});
    LocalizationSystem system(*defaults);
    system.setLanguage("fr");
    EXPECT_EQ(system.localizedString("Email-Id should not be empty."),
              "L'adresse e-mail ne doit pas être vide.");
    EXPECT_EQ(system.defaultString("Email-Id should not be empty."),
              "Die E-Mail-Adresse darf nicht leer sein.");
}

TEST_F(LocalizationSystemTest, WithoutAnyTableTextsShowTheirKeys) {
    setenv("VELMORA_RESOURCES_DIR", (TestSupport::home() / "nowhere").c_str(), 1);
    Log::Capture log;
    auto defaults = defaultsWith(Languages{"fr"});
    LocalizationSystem system(*defaults);
    EXPECT_EQ(system.localizedString("Login.heading"), "Login.heading");
    EXPECT_TRUE(log.contains("no string table for the development language"));
}

TEST_F(LocalizationSystemTest, AppTableStartsFromTheStandardDefaults) {
    // The application's table is made at its first use in a process: in a process of its own
    // (the program started again for this test alone), it is made here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UserDefaults::standard().setStringArray("AppleLanguages", {"xx", "de"});
            const auto heading =
                AppDependencies::standardLocalization().localizedString("Login.heading");
            std::_Exit(heading == "Anmeldung" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The look-up handed out at start-up reads through to the tables: a copy made before the
// country changes the language says the new language's texts and code after it, falls back
// as the table does, and a look-up that was never given a table reads keys as texts.
TEST_F(LocalizationSystemTest, TheLookupFollowsALanguageChange) {
    auto defaults = defaultsWith(Languages{"de"});
    LocalizationSystem system(*defaults);
    const TextLookup handedOut = system.lookup();
    const TextLookup copy = handedOut;
    EXPECT_EQ(handedOut.text("Login.heading"), "Anmeldung");
    EXPECT_EQ(handedOut.languageCode(), "de");

    system.setLanguage("fr");
    for (const TextLookup& texts : {handedOut, copy}) {
        EXPECT_EQ(texts.text("Login.heading"), "Connexion");
        EXPECT_EQ(texts("Login.heading"), "Connexion");
        EXPECT_EQ(texts.languageCode(), "fr");
        // fr has no title: the key, as the table itself answers.
        EXPECT_EQ(texts.text("Calculator.Screen.Title"),
                  system.localizedString("Calculator.Screen.Title"));
    }
    system.setLanguage("xx");  // no table: the default table's language
    EXPECT_EQ(copy.languageCode(), system.languageCode());
    EXPECT_EQ(copy.text("Login.heading"), system.localizedString("Login.heading"));

    const TextLookup none;
    EXPECT_EQ(none.text("Login.heading"), "Login.heading");
    EXPECT_EQ(none.languageCode(), "en");
}
