#include "platform/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestSupport.h"

namespace fs = std::filesystem;

// A file from outside is read whole only when it is a regular file within the bound, and
// what it is (a FIFO, a folder) is judged without waiting on it.
TEST(BoundedFile, ReadsOnlyARegularFileWithinTheBound) {
    const std::size_t bound = 100 * 1024;
    const struct {
        const char* rule;
        std::function<void(const fs::path&)> make;
        const char* refusal;  // empty: read whole
    } cases[] = {
        {"a file within the bound",
         [&](const fs::path& file) { TestSupport::writeFile(file, std::string(bound - 1, 'a')); },
         ""},
        {"a file of exactly the bound",
         [&](const fs::path& file) { TestSupport::writeFile(file, std::string(bound, 'a')); }, ""},
        {"an empty file", [](const fs::path& file) { TestSupport::writeFile(file, ""); }, ""},
        {"a file one byte over",
         [&](const fs::path& file) { TestSupport::writeFile(file, std::string(bound + 1, 'a')); },
         "larger than 102400 bytes"},
        {"a FIFO, without waiting for a writer",
         [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "not a regular file"},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); },
         "not a regular file"},
        {"no file", [](const fs::path&) {}, "cannot be opened: No such file or directory"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const fs::path file = TestSupport::home() / ("bounded-" + std::to_string(++made));
        c.make(file);
        const auto read = BoundedFile::read(file, bound);
        if (*c.refusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), c.refusal);
        } else {
            ASSERT_TRUE(read) << read.error();
            EXPECT_EQ(*read, TestSupport::readFile(file));
        }
    }
}
