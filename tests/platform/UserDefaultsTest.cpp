#include "platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "TestSupport.h"
#include "platform/Log.h"

namespace {

std::filesystem::path storeFile(const std::string& name) {
    return TestSupport::home() / (name + ".json");
}

}  // namespace

TEST(UserDefaults, EveryTypeSurvivesAReopen) {
    const auto file = storeFile("types");
    {
        UserDefaults defaults(file);
        defaults.setBool("isAuthrozied", true);
        defaults.setInteger("noOfMonthsInYear", 12);
        defaults.setString("SelectedCountry", "Deutschland \"DE\"");
        defaults.setData("countryModel", Bytes{0, 1, 2, 255, '{'});
        defaults.setStringArray("AppleLanguages", {"fr", "fr", "en"});
    }
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.boolValue("isAuthrozied"), true);
    EXPECT_EQ(reopened.integer("noOfMonthsInYear"), 12);
    EXPECT_EQ(reopened.string("SelectedCountry"), "Deutschland \"DE\"");
    EXPECT_EQ(reopened.data("countryModel"), (Bytes{0, 1, 2, 255, '{'}));
    EXPECT_EQ(reopened.stringArray("AppleLanguages"), (std::vector<std::string>{"fr", "fr", "en"}));
}

TEST(UserDefaults, ReadingAnotherTypeOrAbsentKeyGivesNothing) {
    UserDefaults defaults(storeFile("mismatch"));
    defaults.setString("Capital", "0");
    EXPECT_FALSE(defaults.integer("Capital"));
    EXPECT_FALSE(defaults.data("Capital"));
    EXPECT_FALSE(defaults.string("missing"));
    EXPECT_FALSE(defaults.contains("missing"));
}

TEST(UserDefaults, RemovedKeyStaysRemovedAfterReopen) {
    const auto file = storeFile("remove");
    {
        UserDefaults defaults(file);
        defaults.setString("a", "1");
        defaults.setString("b", "2");
        defaults.removeObject("a");
    }
    UserDefaults reopened(file);
    EXPECT_FALSE(reopened.contains("a"));
    EXPECT_EQ(reopened.string("b"), "2");
}

TEST(UserDefaults, TornOrForeignFileIsLoggedAndReadAsEmpty) {
    struct Case {
        const char* rule;
        std::string content;
    };
    const Case cases[] = {
        {"torn write", R"({"a": {"string": "x"}, "b": {"str)"},
        {"not an object", "[1, 2, 3]"},
        {"binary garbage", std::string("\0\xff\xfe", 3)},
        // Parsed, this would exhaust the stack of the launch that reads it.
        {"a value nested past every reader",
         R"({"a": {"strings": )" + std::string(100000, '[') + std::string(100000, ']') + "}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto file = storeFile(std::string("torn ") + c.rule);
        TestSupport::writeFile(file, c.content);
        Log::Capture log;
        UserDefaults defaults(file);
        EXPECT_FALSE(defaults.contains("a"));
        EXPECT_TRUE(log.contains("UserDefaults: unreadable file"));
        defaults.setString("a", "fresh");  // and the store is usable again
        EXPECT_EQ(UserDefaults(file).string("a"), "fresh");
        // The unreadable file is kept aside, not overwritten.
        EXPECT_EQ(TestSupport::readFile(file.string() + ".unreadable"), c.content);
    }
}

TEST(UserDefaults, EveryUnreadableFileIsKeptUnderANameOfItsOwn) {
    // Each launch that finds the file unreadable keeps it; none replaces an earlier one.
    const auto file = storeFile("torn twice");
    const std::string contents[] = {"{\"first", "{\"second", "{\"third"};
    for (const auto& content : contents) {
        TestSupport::writeFile(file, content);
        Log::Capture log;
        UserDefaults defaults(file);
        defaults.setString("a", "fresh");
    }
    const std::string first = file.string() + ".unreadable";
    EXPECT_EQ(TestSupport::readFile(first), contents[0]);
    EXPECT_EQ(TestSupport::readFile(first + "-2"), contents[1]);
    EXPECT_EQ(TestSupport::readFile(first + "-3"), contents[2]);
}

TEST(UserDefaults, AFileThatTurnedUnreadableIsKeptAsideBeforeTheNextWrite) {
    // Torn by something else while this process ran: the next write keeps it, and writes
    // every key this process knows rather than the changed one alone.
    const auto file = storeFile("torn later");
    UserDefaults defaults(file);
    defaults.setString("a", "1");
    defaults.setString("b", "2");
    TestSupport::writeFile(file, R"({"a": {"string": "1"}, "b": {"str)");
    Log::Capture log;
    defaults.setString("c", "3");
    EXPECT_EQ(TestSupport::readFile(file.string() + ".unreadable"),
              R"({"a": {"string": "1"}, "b": {"str)");
    EXPECT_TRUE(log.contains("UserDefaults: unreadable file"));
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.string("a"), "1");
    EXPECT_EQ(reopened.string("b"), "2");
    EXPECT_EQ(reopened.string("c"), "3");
}

TEST(UserDefaults, ValueOfUnknownTypeIsSkippedOthersKept) {
    const auto file = storeFile("partial");
    TestSupport::writeFile(file, R"({"a": {"double": 1.5}, "b": {"string": "kept"},
                                     "c": {"data": "not base64!"}})");
    Log::Capture log;
    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.contains("a"));
    EXPECT_FALSE(defaults.contains("c"));
    EXPECT_EQ(defaults.string("b"), "kept");
    EXPECT_TRUE(log.contains("skipping unreadable value of a"));

    // Another change writes the unreadable values back as they were found...
    defaults.setString("d", "new");
    const auto written = TestSupport::readFile(file);
    EXPECT_NE(written.find(R"("a":{"double":1.5})"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("c":{"data":"not base64!"})"), std::string::npos) << written;
    // ...until their key gets a value of its own.
    defaults.setInteger("a", 2);
    EXPECT_EQ(UserDefaults(file).integer("a"), 2);
}

TEST(UserDefaults, ConcurrentWritersLoseNoKey) {
    const auto file = storeFile("concurrent");
    {
        UserDefaults defaults(file);
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&defaults, t] {
                for (int i = 0; i < 25; ++i) {
                    defaults.setInteger("k" + std::to_string(t) + "_" + std::to_string(i), i);
                }
            });
        }
        for (auto& writer : writers)
            writer.join();
    }
    UserDefaults reopened(file);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(reopened.integer("k" + std::to_string(t) + "_24"), 24);
    }
}

TEST(UserDefaults, TwoProcessesOnOneFileLoseNoKey) {
    // The app and the CLI on one home: each writes its own keys into the one file.
    // A folder of its own, so that it holds nothing but what the two writers leave.
    const auto folder = TestSupport::home() / "two-writers";
    std::filesystem::create_directories(folder);
    const auto file = folder / "shared.json";
    constexpr int keys = 100;
    const auto writeKeys = [&](const std::string& prefix) {
        UserDefaults defaults(file);
        for (int i = 0; i < keys; ++i)
            defaults.setInteger(prefix + std::to_string(i), i);
        return defaults.synchronize();
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(writeKeys("child") ? 0 : 1);
    EXPECT_TRUE(writeKeys("parent"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    UserDefaults reopened(file);
    int missing = 0;
    for (int i = 0; i < keys; ++i) {
        missing += !reopened.integer("child" + std::to_string(i));
        missing += !reopened.integer("parent" + std::to_string(i));
    }
    EXPECT_EQ(missing, 0);
    // Nothing but the file and the writers' lock is left: no temporary (AtomicFile's
    // ".vtmpXXXXXX"), whatever its name.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"shared.json", "shared.json.lock"}));
}

TEST(UserDefaults, UnwritableFolderIsLoggedNotFatal) {
    Log::Capture log;
    UserDefaults defaults(TestSupport::home() / "no-such-folder" / "defaults.json");
    defaults.setString("a", "in memory");
    EXPECT_EQ(defaults.string("a"), "in memory");
    EXPECT_TRUE(log.contains("UserDefaults: cannot write"));
    EXPECT_FALSE(defaults.synchronize());
}

// An older version left the settings and their lock readable by all; the file holds the
// signed-in address. Opened, both are the user's alone, before anything is written.
TEST(UserDefaults, FilesLeftReadableByAllAreNarrowedWhenOpened) {
    const auto file = storeFile("narrowed");
    const auto lock = std::filesystem::path(file.string() + ".lock");
    TestSupport::writeFile(file, R"({"a": {"string": "kept"}})");
    TestSupport::writeFile(lock, "");
    for (const auto& path : {file, lock})
        std::filesystem::permissions(path, std::filesystem::perms(0644));
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.string("a"), "kept");
    for (const auto& path : {file, lock}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}
