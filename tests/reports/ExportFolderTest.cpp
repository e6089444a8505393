#include "reports/ExportFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "platform/FileLocations.h"
#include "reports/VelmoraFileManager.h"

namespace {

namespace fs = std::filesystem;

// An export's save dialog opens where the last export went while that folder is still there,
// else in the reports folder.
TEST(ExportFolder, OpensWhereTheLastExportWentWhileThatFolderIsThere) {
    UserDefaults defaults(TestSupport::home() / "defaults.json");
    const fs::path reports = FileLocations::documents() / VelmoraFileManager::folderName;
    EXPECT_EQ(ExportFolder(defaults).folder(), reports);

    const fs::path elsewhere = TestSupport::home() / "exports";
    fs::create_directories(elsewhere);
    ExportFolder(defaults).used(elsewhere / "Velmora Vergleich 2026-12-13.xlsx");
    EXPECT_EQ(ExportFolder(defaults).folder(), elsewhere);
    // A copy of a report is another kind of export: its dialog keeps to its own folder.
    const ExportFolder copies(defaults, ExportFolder::lastCopyFolderKey);
    EXPECT_EQ(copies.folder(), reports);
    copies.used(TestSupport::home() / "report.pdf");
    EXPECT_EQ(copies.folder(), TestSupport::home());
    EXPECT_EQ(ExportFolder(defaults).folder(), elsewhere);

    fs::remove_all(elsewhere);
    EXPECT_EQ(ExportFolder(defaults).folder(), reports);
}

// Before the first report the reports folder is made for the dialog, for the user alone; a link
// put in its place is neither followed nor has its target narrowed.
TEST(ExportFolder, MakesTheReportsFolderButNeverThroughALink) {
    UserDefaults defaults(TestSupport::home() / "defaults.json");
    const fs::path reports = FileLocations::documents() / VelmoraFileManager::folderName;
    fs::remove_all(reports);
    EXPECT_EQ(ExportFolder(defaults).folder(), reports);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(reports)));
    EXPECT_EQ(fs::status(reports).permissions(), fs::perms::owner_all);

    fs::remove_all(reports);
    const fs::path target = TestSupport::home() / "elsewhere";
    fs::create_directories(target);
    fs::permissions(target, fs::perms::all);
    fs::create_directory_symlink(target, reports);
    EXPECT_EQ(ExportFolder(defaults).folder(), reports);
    EXPECT_TRUE(fs::is_symlink(reports));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::all);
    fs::remove(reports);
    fs::remove_all(target);
}

// A dialog over /proc, /sys or /dev reads files there that never end (/proc/kmsg) on the
// window's thread: no dialog opens in such a folder, reached directly or through a link, and
// none is kept as the last one, whatever the user chose.
TEST(ExportFolder, NeverOpensInOrKeepsAFolderOfTheSystems) {
    const fs::path link = TestSupport::home() / "kernel";
    fs::create_directory_symlink("/proc/self", link);
    const struct {
        const char* rule;
        fs::path chosen;
    } cases[] = {
        {"a file chosen in /proc", "/proc/self/exported.xlsx"},
        {"a file chosen in /sys", "/sys/kernel/exported.xlsx"},
        {"a file chosen in /dev", "/dev/exported.xlsx"},
        {"a file chosen through a link into /proc", link / "exported.xlsx"},
    };
    const fs::path reports = FileLocations::documents() / VelmoraFileManager::folderName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        UserDefaults defaults(TestSupport::home() / "defaults.json");
        ExportFolder(defaults).used(c.chosen);
        EXPECT_EQ(ExportFolder(defaults).folder(), reports);
        // Kept by an older version: not opened either.
        defaults.setString(ExportFolder::lastFolderKey, c.chosen.parent_path().string());
        EXPECT_EQ(ExportFolder(defaults).folder(), reports);
        defaults.setString(ExportFolder::lastFolderKey, "");
    }
}

}  // namespace
