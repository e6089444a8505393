#include "webcalculator/DownloadFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/UUID.h"

namespace fs = std::filesystem;

namespace {

// A folder as a run that ended with the web calculator open leaves it.
fs::path leftByAnEndedRun() {
    const fs::path folder = FileLocations::temporary() / UUID::uuidString();
    fs::create_directory(folder);
    TestSupport::writeFile(folder / "TRX-Report.pdf", "%PDF-");
    return folder;
}

TEST(DownloadFolders, EachDestinationIsAFreshFolderForTheUserThatGoesWithItsOwner) {
    auto folders = std::make_unique<DownloadFolders>();
    const auto first = folders->freshDestination("TRX-Report.pdf");
    const auto second = folders->freshDestination("TRX-Report.pdf");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->parent_path(), second->parent_path());
    for (const auto& file : {*first, *second}) {
        EXPECT_EQ(file.parent_path().parent_path(), FileLocations::temporary());
        EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
        TestSupport::writeFile(file, "%PDF-");
    }
    folders.reset();
    EXPECT_FALSE(fs::exists(first->parent_path()));
    EXPECT_FALSE(fs::exists(second->parent_path()));
}

// The web view's download takes the page's suggested name as it is; one past a file
// system's 255 bytes would fail the download and leave its folder empty.
TEST(DownloadFolders, ASuggestedNameTooLongForTheFileSystemIsShortened) {
    DownloadFolders folders;
    const auto file = folders.freshDestination(std::string(300, 'r') + ".pdf");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->filename().string(), std::string(251, 'r') + ".pdf");
    TestSupport::writeFile(*file, "%PDF-");
    EXPECT_EQ(TestSupport::readFile(*file), "%PDF-");
}

TEST(DownloadFolders, ADestinationThatCannotBeMadeSaysWhy) {
    const fs::path temporary = FileLocations::temporary();
    fs::remove_all(temporary);
    TestSupport::writeFile(temporary, "");  // a file where the folder belongs
    Log::Capture log;
    const auto destination = DownloadFolders().freshDestination("TRX-Report.pdf");
    fs::remove(temporary);
    FileLocations::temporary();
    ASSERT_FALSE(destination);
    EXPECT_TRUE(destination.error().starts_with("Cannot use folder " + temporary.string()))
        << destination.error();
    EXPECT_NE(destination.error().find("a file has its name"), std::string::npos)
        << destination.error();
    EXPECT_TRUE(log.contains(destination.error()));
}

TEST(DownloadFolders, AtStartOnlyDownloadFoldersThatNoOwnerHoldsAreRemoved) {
    const fs::path stale = leftByAnEndedRun();
    const fs::path other = FileLocations::temporary() / "keep";
    fs::create_directory(other);
    TestSupport::writeFile(FileLocations::temporary() / "ca-bundle.pem", "bundle");
    DownloadFolders open;
    const auto held = open.freshDestination("TRX-Report.pdf");
    ASSERT_TRUE(held);
    TestSupport::writeFile(*held, "%PDF-");

    DownloadFolders::removeStale();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(*held));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(FileLocations::temporary() / "ca-bundle.pem"));
}

// Two instances of the application: one starting leaves the other's open downloads alone,
// and takes them once that instance has ended without removing them.
TEST(DownloadFolders, AnotherRunningInstancesFoldersAreKeptUntilItEnds) {
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        DownloadFolders folders;
        const auto file = folders.freshDestination("TRX-Report.pdf");
        const std::string path = file ? file->parent_path().string() : "";
        if (write(toParent[1], path.data(), path.size()) < 0) _exit(1);
        close(toParent[1]);
        char done = 0;
        // Ends, as a crashed run does, without its owner's clean-up.
        _exit(read(toChild[0], &done, 1) < 0 ? 1 : 0);
    }
    close(toParent[1]);
    close(toChild[0]);
    std::string path;
    char buffer[512];
    for (ssize_t got; (got = read(toParent[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, size_t(got));
    close(toParent[0]);
    ASSERT_FALSE(path.empty());

    DownloadFolders::removeStale();
    EXPECT_TRUE(fs::exists(path));

    close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::exists(path));
    DownloadFolders::removeStale();
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
