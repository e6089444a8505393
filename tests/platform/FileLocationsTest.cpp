#include "platform/FileLocations.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

}  // namespace

TEST(FileLocations, TheFoldersOfTheHomeAreForItsUserOnly) {
    struct Case {
        const char* rule;
        // Made before the app asks, as an older version (or another program) left it.
        std::function<void(const fs::path& home)> before;
        fs::path folder;
        mode_t homeMode;
    };
    const Case cases[] = {
        {"a missing home is made with its folders", [](const fs::path&) {},
         "Library/Application Support", 0700},
        {"folders an older version made readable by all are narrowed",
         [](const fs::path& home) {
             fs::create_directories(home / "Documents");
             fs::permissions(home, fs::perms(0755));
             fs::permissions(home / "Documents", fs::perms(0755));
         },
         "Documents", 0755},
        {"the home named by the user keeps the mode it has",
         [](const fs::path& home) {
             fs::create_directories(home);
             fs::permissions(home, fs::perms(0750));
         },
         "tmp", 0750},
    };
    const std::string original = TestSupport::home().string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const fs::path home = fs::path(original) / "locations" / c.rule;
        fs::remove_all(home);
        c.before(home);
        setenv("VELMORA_HOME", home.c_str(), 1);
        const fs::path made = c.folder == "tmp"         ? FileLocations::temporary()
                              : c.folder == "Documents" ? FileLocations::documents()
                                                        : FileLocations::applicationSupport();
        setenv("VELMORA_HOME", original.c_str(), 1);
        EXPECT_EQ(made, home / c.folder);
        EXPECT_EQ(modeOf(home), c.homeMode);
        for (fs::path folder = made; folder != home; folder = folder.parent_path()) {
            SCOPED_TRACE(folder.string());
            EXPECT_EQ(modeOf(folder), 0700u);
        }
    }
}

// The default home (no VELMORA_HOME) is the app's own folder: one an older version made
// readable by all is narrowed when the app opens it.
TEST(FileLocations, TheDefaultHomeIsNarrowedWhenOpened) {
    const std::string original = TestSupport::home().string();
    const fs::path data = fs::path(original) / "locations" / "data";
    fs::remove_all(data);
    fs::create_directories(data / "velmora");
    fs::permissions(data, fs::perms(0755));
    fs::permissions(data / "velmora", fs::perms(0755));
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string previousData = xdg ? xdg : "";
    unsetenv("VELMORA_HOME");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const fs::path home = FileLocations::home();
    setenv("VELMORA_HOME", original.c_str(), 1);
    if (xdg) {
        setenv("XDG_DATA_HOME", previousData.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(home, data / "velmora");
    EXPECT_EQ(modeOf(data / "velmora"), 0700u);
    EXPECT_EQ(modeOf(data), 0755u) << "the folders above it are not the app's";
}

// A link where a folder of the app's belongs, or where any folder on its way down from the
// home does (a check of the last one alone would pass "Library" as a link), is refused with
// its reason; the accessors that only name the folder leave the link's target as it was.
TEST(FileLocations, ALinkOnTheWayToAFolderIsRefusedAndItsTargetKeepsItsMode) {
    const struct {
        const char* rule;
        fs::path link;   // below the home
        fs::path asked;  // below the home
        std::function<fs::path()> accessor;
    } cases[] = {
        {"the documents folder", "Documents", "Documents", FileLocations::documents},
        {"the temporary folder", "tmp", "tmp", FileLocations::temporary},
        {"a folder on the way to the settings folder", "Library", "Library/Application Support",
         FileLocations::applicationSupport},
        {"the settings folder itself", "Library/Application Support", "Library/Application Support",
         FileLocations::applicationSupport},
    };
    const std::string original = TestSupport::home().string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const fs::path root = fs::path(original) / "linked" / c.rule;
        fs::remove_all(root);
        const fs::path home = root / "home";
        const fs::path shared = root / "shared";
        fs::create_directories(home / c.link.parent_path());
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms(03775));
        fs::create_directory_symlink(shared, home / c.link);
        setenv("VELMORA_HOME", home.c_str(), 1);
        const Log::Capture log;
        const auto folder = FileLocations::privateFolder(c.asked);
        const fs::path named = c.accessor();
        setenv("VELMORA_HOME", original.c_str(), 1);
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.error().folder, home / c.link);
        EXPECT_EQ(folder.error().reason, "Cannot use folder " + (home / c.link).string() +
                                             ": a link stands in its place; no link is followed");
        EXPECT_TRUE(log.contains(folder.error().reason));
        EXPECT_EQ(named, home / c.asked);
        EXPECT_EQ(modeOf(shared), 03775u);
        EXPECT_TRUE(fs::is_empty(shared));
    }
}
