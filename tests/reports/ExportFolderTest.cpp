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

}  // namespace
