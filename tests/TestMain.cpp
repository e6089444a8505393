#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "FreshWorld.h"
#include "catalogue/SharedDB.h"
#include "shell/AppDependencies.h"

// Gives the process a fresh home folder before anything reads the environment,
// and removes it afterwards; each test starts in a fresh world (FreshWorld), whether
// ctest runs it in a process of its own or the program runs whole.
int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const std::filesystem::path root = pattern;
    for (const char* folder : {"home", "cache", "runtime", "data"}) {
        std::filesystem::create_directories(root / folder);
    }
    setenv("VELMORA_HOME", (root / "home").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(
        new FreshWorld({root / "home", root / "cache", root / "runtime", root / "data"}));
    const int result = RUN_ALL_TESTS();
    // A test's main queue has gone with its RunLoop; what the store still holds queued
    // (a download's last writes) runs now, while the home folder is there.
    AppDependencies::standardStore().finishQueuedWork({});
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
