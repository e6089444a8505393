#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "NamedCase.h"
#include "TestSupport.h"
#include "platform/StringTable.h"

// Every text key the application looks up must have a text in every string table: the
// keys listed in resources/LocalizationKeys.txt and every dotted key written in a source
// file under src/. A screen that starts using a new key without translations fails here.

namespace {

namespace fs = std::filesystem;

fs::path sourceDirectory() {
    const char* dir = std::getenv("VELMORA_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

std::set<std::string> listedKeys() {
    std::set<std::string> keys;
    std::ifstream in(sourceDirectory() / "resources" / "LocalizationKeys.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        keys.insert(line);
    }
    return keys;
}

// String literals such as "Calculator.Screen.Title" in the sources; "Calcualtro." is a
// real key family, spelling included.
std::map<std::string, std::string> keysInSources() {
    static const std::regex literal(
        R"re("((?:Login|UserRegistration|Calculator|Calcualtro|Edit|PDF|TabBar|Home|Product|Accessibility|)re"
        R"re(Logout|Maintainance|DownloadingViewController|TextField|TRX)(?:\.[A-Za-z0-9_]+)+)")re");
    std::map<std::string, std::string> keys;  // key -> a file that uses it
    for (const auto& entry : fs::recursive_directory_iterator(sourceDirectory() / "src")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() ||
            (extension != ".cpp" && extension != ".h" && extension != ".hpp")) {
            continue;
        }
        const std::string text = TestSupport::readFile(entry.path());
        for (std::sregex_iterator match(text.begin(), text.end(), literal), end; match != end;
             ++match) {
            keys.emplace((*match)[1].str(), entry.path().lexically_relative(sourceDirectory()));
        }
    }
    return keys;
}

std::map<std::string, StringTable> allTables() {
    std::map<std::string, StringTable> tables;
    for (const auto& entry : fs::directory_iterator(sourceDirectory() / "resources")) {
        if (entry.path().extension() != ".lproj") continue;
        const auto file = entry.path() / "Localizable.strings";
        auto table = StringTable::load(file);
        EXPECT_TRUE(table) << file << " does not parse";
        if (table) tables.emplace(entry.path().stem().string(), std::move(*table));
    }
    return tables;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class LocalizationTables : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(sourceDirectory().empty()) << "VELMORA_SOURCE_DIR is not set";
        tables = allTables();
        // The other languages' tables are checked one by one (LocalizationTableOfLanguage);
        // every text is compared with the development language's.
        ASSERT_TRUE(tables.count("en")) << "no table for en";
    }

    const std::string& text(const std::string& code, const std::string& key) {
        static const std::string none;
        const std::string* found = tables.at(code).find(key);
        return found ? *found : none;
    }

    std::map<std::string, StringTable> tables;
};

struct LanguageCase {
    const char* rule;
    const char* code;
};

class LocalizationTableOfLanguage : public LocalizationTables,
                                    public testing::WithParamInterface<LanguageCase> {};

const LanguageCase languages[] = {
    {"English", "en"},
    {"French", "fr"},
    {"German", "de"},
    {"Spanish", "es"},
};

}  // namespace

TEST_P(LocalizationTableOfLanguage, HasATable) {
    EXPECT_TRUE(tables.count(GetParam().code)) << "no table for " << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(LocalizationTables, LocalizationTableOfLanguage,
                         testing::ValuesIn(languages), NamedCase());

TEST_F(LocalizationTables, EveryListedKeyHasATextInEveryTable) {
    const auto keys = listedKeys();
    ASSERT_FALSE(keys.empty()) << "resources/LocalizationKeys.txt is missing or empty";
    for (const auto& [code, table] : tables) {
        for (const auto& key : keys) {
            const std::string* found = table.find(key);
            EXPECT_TRUE(found && !found->empty()) << code << " has no text for " << key;
        }
    }
}

TEST_F(LocalizationTables, EveryKeyWrittenInTheSourcesIsListedAndTranslated) {
    const auto listed = listedKeys();
    for (const auto& [key, file] : keysInSources()) {
        EXPECT_TRUE(listed.count(key))
            << key << " (used in " << file << ") is not in resources/LocalizationKeys.txt";
        for (const auto& [code, table] : tables) {
            EXPECT_TRUE(table.find(key))
                << code << " has no text for " << key << " (used in " << file << ")";
        }
    }
}

TEST_F(LocalizationTables, TranslationsKeepPlaceholdersAndTheirLinkWords) {
    for (const auto& [code, table] : tables) {
        SCOPED_TRACE(code);
        // Sign-in errors insert their requirement at %@; sentences of several figures
        // insert them at %1 and %2.
        for (const auto& [key, translation] : table.all()) {
            for (const char* placeholder : {"%@", "%1", "%2"}) {
                EXPECT_EQ(countOf(translation, placeholder), countOf(text("en", key), placeholder))
                    << key << " " << placeholder;
            }
        }
        // The prompts underline their link words, which must stand in the prompt itself.
        const std::pair<const char*, const char*> prompts[] = {
            {"Login.doNotHaveAccount", "UserRegistration.joinNow"},
            {"UserRegistration.alreadyHaveAccountButtonTitle", "UserRegistration.signupNow"},
        };
        for (const auto& [prompt, link] : prompts) {
            EXPECT_NE(text(code, prompt).find(text(code, link)), std::string::npos)
                << prompt << " does not contain " << link;
        }
    }
}

TEST_F(LocalizationTables, SignInErrorsReadInEnglishExactlyAsTheirKeys) {
    // An untranslated error shows its own text, so the English table must not reword it.
    for (const char* key :
         {"Email-Id should not be empty.",
          "Your email id is invalid, Email id must contain the '%@'.", "Invalid Response"}) {
        EXPECT_EQ(text("en", key), key);
    }
}
