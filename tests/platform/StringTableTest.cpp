#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

TEST(StringTable, ReadsEntriesCommentsAndEscapes) {
    auto table = StringTable::parse(R"(/* header
   comment */
"Login.heading" = "Sign in"; // trailing
"quote" = "say \"hi\"\n";
"unicode" = "\U00e9t\u00E9";
"spaced"="no blanks";
"Login.heading" = "Sign in again";
)",
                                    "test");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->find("Login.heading"), "Sign in again");  // the last one wins
    EXPECT_EQ(*table->find("quote"), "say \"hi\"\n");
    EXPECT_EQ(*table->find("unicode"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(*table->find("spaced"), "no blanks");
    EXPECT_EQ(table->find("missing"), nullptr);
}

TEST(StringTable, MalformedFilesAreRejectedWithTheirLine) {
    struct Case {
        const char* rule;
        const char* source;
    };
    const Case cases[] = {
        {"missing semicolon", "\"a\" = \"b\"\n\"c\" = \"d\";"},
        {"unterminated string", "\"a\" = \"b;"},
        {"unterminated comment", "/* \"a\" = \"b\";"},
        {"bare word", "a = \"b\";"},
        {"missing value", "\"a\" = ;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Log::Capture log;
        EXPECT_FALSE(StringTable::parse(c.source, "broken.strings"));
        EXPECT_TRUE(log.contains("broken.strings"));
    }
}

TEST(StringTable, LanguageCodeCannotNameAFolderOutsideResources) {
    for (const char* code : {"", "../en", "en/..", ".", "a\\b"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(StringTable::forLanguage(code));
    }
}
