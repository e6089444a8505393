#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const std::string& name) {
    const fs::path folder = TestSupport::home() / "atomic" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// `count` times "Ü", two bytes each in UTF-8.
std::string umlauts(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\xC3\x9C";
    return text;
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(AtomicFile, ReplacesWholeFilesWhateverTheLengthOfTheirNames) {
    struct Case {
        const char* rule;
        std::string name;
    };
    const Case cases[] = {
        {"a short name", "a"},
        {"a name longer than the temporary's", std::string(40, 'r') + ".pdf"},
        {"a name of 250 bytes", std::string(246, 'r') + ".pdf"},
        {"a name of the longest length a folder allows, 255 bytes", std::string(251, 'r') + ".pdf"},
        {"a name of 255 bytes, most of them in two-byte characters",
         umlauts(84) + std::string(83, 'u') + ".pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const fs::path folder = freshFolder("names");
        const fs::path file = folder / c.name;
        ASSERT_TRUE(AtomicFile::replace(file, "first", 0644));
        EXPECT_EQ(TestSupport::readFile(file), "first");
        const auto replaced = AtomicFile::replace(file, "second, longer", 0644);
        ASSERT_TRUE(replaced) << replaced.error();
        EXPECT_EQ(TestSupport::readFile(file), "second, longer");
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{c.name});  // no temporary left
    }
}

TEST(AtomicFile, GivesTheNewFileItsPermissions) {
    const fs::path folder = freshFolder("permissions");
    for (const mode_t mode : {mode_t(0600), mode_t(0644)}) {
        ASSERT_TRUE(AtomicFile::replace(folder / "file", "x", mode));
        struct stat status {};
        ASSERT_EQ(::stat((folder / "file").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode);
    }
}

TEST(AtomicFile, FailedReplaceLeavesTheOldFileAndNoTemporary) {
    const fs::path folder = freshFolder("failures");
    // A folder stands where the file would go: the rename fails at the very end.
    fs::create_directories(folder / "taken" / "inside");
    const auto overFolder = AtomicFile::replace(folder / "taken", "new", 0644);
    ASSERT_FALSE(overFolder);
    EXPECT_NE(overFolder.error().find("taken"), std::string::npos) << overFolder.error();
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inside"));
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"taken"});

    const auto noFolder = AtomicFile::replace(folder / "missing" / "file", "new", 0644);
    ASSERT_FALSE(noFolder);
    EXPECT_NE(noFolder.error().find("missing"), std::string::npos) << noFolder.error();

    // Longer than a folder allows: the name itself fails, not the temporary.
    const auto tooLong =
        AtomicFile::replace(folder / (std::string(252, 'r') + ".pdf"), "new", 0644);
    ASSERT_FALSE(tooLong);
    EXPECT_NE(tooLong.error().find("rename"), std::string::npos) << tooLong.error();
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, ReadersSeeTheOldContentOrTheNewNeverAMix) {
    const fs::path file = freshFolder("readers") / "report.pdf";
    const std::string first(1 << 20, 'a');
    const std::string second(1 << 19, 'b');
    ASSERT_TRUE(AtomicFile::replace(file, first, 0644));
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        for (int round = 0; round < 60; ++round)
            EXPECT_TRUE(AtomicFile::replace(file, round % 2 ? first : second, 0644));
        writing = false;
    });
    int reads = 0;
    while (writing || reads == 0) {
        const std::string seen = TestSupport::readFile(file);
        ASSERT_TRUE(seen == first || seen == second) << "a read of " << seen.size() << " bytes";
        ++reads;
    }
    writer.join();
}

TEST(AtomicFile, WritersInTwoProcessesNeverLoseATemporaryToTheOthersCleanUp) {
    // The app and the CLI saving into one folder at once: each clears stale temporaries
    // before it writes, as every writer does, and must never remove the other's live one.
    const fs::path folder = freshFolder("two-processes");
    constexpr int writes = 500;
    const auto write = [&](const std::string& name) {
        int failures = 0;
        for (int i = 0; i < writes; ++i) {
            AtomicFile::removeStale(folder);
            failures += !AtomicFile::replace(folder / name, name + std::to_string(i), 0600);
        }
        return failures;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(write("child") == 0 ? 0 : 1);
    EXPECT_EQ(write("parent"), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's writes failed";
    EXPECT_EQ(TestSupport::readFile(folder / "parent"), "parent" + std::to_string(writes - 1));
    EXPECT_EQ(TestSupport::readFile(folder / "child"), "child" + std::to_string(writes - 1));
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"child", "parent"}));
}

// An export goes where the user says; as root, a rename over /dev/full would replace the
// device with the export. Anything but a regular file is left as it is.
TEST(AtomicFile, AnExportReplacesOnlyARegularFileOrMakesANewOne) {
    const fs::path folder = freshFolder("export");
    TestSupport::writeFile(folder / "target.txt", "the target");
    const struct {
        const char* rule;
        std::function<bool(const fs::path&)> make;  // false where the kind cannot be made
        bool written;
    } cases[] = {
        {"a new name is made", [](const fs::path&) { return true; }, true},
        {"a regular file is replaced",
         [](const fs::path& at) {
             TestSupport::writeFile(at, "old");
             return true;
         },
         true},
        {"a pipe is refused", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; },
         false},
        {"a character device is refused",
         [](const fs::path& at) {
             return ::mknod(at.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0;  // as /dev/full
         },
         false},
        {"a folder is refused", [](const fs::path& at) { return fs::create_directory(at); }, false},
        {"a link to a file is refused",
         [&](const fs::path& at) {
             fs::create_symlink(folder / "target.txt", at);
             return true;
         },
         false},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const fs::path at = folder / ("export-" + std::to_string(++number) + ".xlsx");
        if (!c.make(at)) {
            // Making a device needs a privilege a test may not have.
            EXPECT_EQ(std::string(c.rule), "a character device is refused");
            continue;
        }
        const fs::file_type before = fs::symlink_status(at).type();
        const auto written = AtomicFile::replaceRegular(at, "the export", 0644);
        EXPECT_EQ(written.has_value(), c.written);
        if (c.written) {
            EXPECT_EQ(TestSupport::readFile(at), "the export");
        } else {
            EXPECT_NE(written.error().find("is not a regular file"), std::string::npos)
                << written.error();
            EXPECT_EQ(fs::symlink_status(at).type(), before);
        }
    }
    EXPECT_EQ(TestSupport::readFile(folder / "target.txt"), "the target");
    EXPECT_EQ(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                            [](const auto& entry) {
                                return entry.path().filename().string().starts_with(
                                    AtomicFile::temporaryPrefix);
                            }),
              0);
}
