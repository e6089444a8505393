#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CommandOutput.h"
#include "NamedCase.h"
#include "TestSupport.h"

// A link put where one of the app's folders belongs (the documents, the report folder, the
// settings folder), to a shared folder of another mode, a world-writable sticky one, or
// nowhere: velmora-cli refuses to start with the reason and exits 1, and the link's target
// keeps its mode and gets nothing written into it. The home itself may be a link.

namespace fs = std::filesystem;

struct Place {
    const char* rule;
    fs::path folder;  // below the home
};

struct Target {
    const char* rule;
    mode_t mode;  // 0: the link points nowhere
};

struct LinkCase {
    std::string rule;
    Place place;
    Target target;
};

namespace {

const Place places[] = {
    {"Documents", "Documents"},
    {"ReportFolder", "Documents/Velmora"},
    {"SettingsFolder", "Library/Application Support"},
};

const Target targets[] = {
    {"ToASharedFolder", 03775},
    {"ToAStickyFolderForAll", 01777},
    {"ToNothing", 0},
};

std::vector<LinkCase> linkCases() {
    std::vector<LinkCase> cases;
    for (const Place& place : places) {
        for (const Target& target : targets)
            cases.push_back({std::string(place.rule) + target.rule, place, target});
    }
    return cases;
}

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

struct CliRun {
    int status = -1;
    std::string errors;
};

// velmora-cli ARGUMENTS over the home `home`.
CliRun cli(const fs::path& home, const std::string& arguments) {
    CliRun run;
    const fs::path errors = TestSupport::home() / "links-errors.txt";
    const std::string command = "VELMORA_HOME=" + CommandOutput::quoted(home.string()) + " " +
                                VELMORA_CLI_BINARY + " " + arguments + " >/dev/null 2>" +
                                CommandOutput::quoted(errors.string());
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = TestSupport::readFile(errors);
    return run;
}

class FolderLinksTest : public testing::TestWithParam<LinkCase> {};

}  // namespace

TEST_P(FolderLinksTest, IsRefusedAndItsTargetLeftAsItWas) {
    const LinkCase& c = GetParam();
    const fs::path root = TestSupport::home() / "links" / c.rule;
    fs::remove_all(root);
    const fs::path home = root / "home";
    const fs::path target = root / "shared";
    fs::create_directories(home / c.place.folder.parent_path());
    if (c.target.mode != 0) {
        fs::create_directories(target);
        ASSERT_EQ(::chmod(target.c_str(), c.target.mode), 0);
    }
    fs::create_directory_symlink(target, home / c.place.folder);

    const CliRun run = cli(home, "reports list");
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("Cannot use folder " + (home / c.place.folder).string() +
                              ": a link stands in its place"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(fs::is_symlink(home / c.place.folder));
    if (c.target.mode == 0) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "made through the link";
    } else {
        EXPECT_EQ(modeOf(target), c.target.mode);
        EXPECT_TRUE(fs::is_empty(target)) << "written through the link";
    }
}

INSTANTIATE_TEST_SUITE_P(Links, FolderLinksTest, testing::ValuesIn(linkCases()), NamedCase());

// A home that is a link is the user's choice: the app's folders are made in its target.
TEST(FolderLinks, TheHomeItselfMayBeALink) {
    const fs::path root = TestSupport::home() / "links" / "home";
    fs::remove_all(root);
    fs::create_directories(root / "real");
    fs::create_directory_symlink(root / "real", root / "home");
    const CliRun run = cli(root / "home", "reports list");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* folder : {"Documents", "Library/Application Support", "tmp"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / "real" / folder)));
        EXPECT_EQ(modeOf(root / "real" / folder), 0700u);
    }
}
