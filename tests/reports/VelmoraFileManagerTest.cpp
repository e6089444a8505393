/*
 * Tests how VelmoraFileManager names, places, writes and lists PDF reports in one folder under the
 * documents location. reportFileName joins name, description, a 12-hour time and a user tag, and
 * rewrites dots, slashes, control characters and a leading dash. reportLocations yields numbered
 * candidate paths, which writeReport tries in turn so that no existing file is replaced.
 * writeReport writes through a hidden temporary and removes unlocked temporaries that earlier
 * saves left behind. savedReportURLs lists the visible entries and narrows the folder's
 * permissions.
 */
#include "reports/VelmoraFileManager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <set>

#include <algorithm>

#include "NamedCase.h"
#include "ReportsFixture.h"
#include "TestSupport.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "reports/ReportDisplayInfo.h"

namespace fs = std::filesystem;

namespace {

using VelmoraFileManagerTest = ReportsFixture;

// The folder every report is expected in: the documents location joined with the manager's folder
// name.
fs::path reportFolder() {
    return FileLocations::documents() / VelmoraFileManager::folderName;
}

// Sorted so that comparisons do not depend on the order in which the directory yields its entries.
std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (const auto& url : VelmoraFileManager::savedReportURLs())
        names.push_back(url.filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(VelmoraFileManagerTest, FileNamesJoinTheTextsTimeAndUserTagWithoutDots) {
    // Worked case: 14:07:09 on 5 December 2026 gives "05dot12dot2026_02_07_09", with the day
    // first, each dot of the date spelt "dot", and 14 taken on the 12-hour clock as 02, the same
    // as 02:07:09 in the next case.
    const auto afternoon = localTime(2026, 12, 5, 14, 7, 9);
    struct Case {
        const char* rule;
        std::string name;
        std::string description;
        std::chrono::system_clock::time_point time;
        std::string tag;
        std::string fileName;
    };
    // An empty tag still leaves its underscore, so the name ends "_.pdf", and a name emptied of
    // control characters still leaves the underscore before the description.
    const Case cases[] = {
        {"every dot becomes dot, the hour is on the 12-hour clock", "Dr. Who", "Q3 review",
         afternoon, "u", "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u.pdf"},
        {"the same clock time in the morning gives the same name", "Dr. Who", "Q3 review",
         localTime(2026, 12, 5, 2, 7, 9), "u", "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u.pdf"},
        {"half past midnight is hour 12", "A", "B", localTime(2026, 1, 2, 0, 30, 0), "",
         "A_B_02dot01dot2026_12_30_00_.pdf"},
        {"blanks are kept", " ", "  ", afternoon, "u", " _  _05dot12dot2026_02_07_09_u.pdf"},
        {"a slash reads as a division slash", "Q3/Q4", "ward/a", afternoon, "u",
         "Q3\u2215Q4_ward\u2215a_05dot12dot2026_02_07_09_u.pdf"},
        {"climbing out turns into a plain name", "../../etc/passwd", "/tmp/x", afternoon, "u",
         "dotdot\u2215dotdot\u2215etc\u2215passwd_\u2215tmp\u2215x_05dot12dot2026_02_07_09_u.pdf"},
        {"a NUL byte is dropped", std::string("a\0b", 3), "c", afternoon, "u",
         "ab_c_05dot12dot2026_02_07_09_u.pdf"},
        {"control characters are dropped, tabs and line breaks too", "Ward\t4\r\n",
         "\x1b[31mQ3\x7f", afternoon, "u\x01", "Ward4_[31mQ3_05dot12dot2026_02_07_09_u.pdf"},
        {"so are the control characters beyond ASCII",
         "a\xC2\x85"
         "b",
         "\xC2\x9B"
         "c",
         afternoon, "u", "ab_c_05dot12dot2026_02_07_09_u.pdf"},
        {"a leading dash is a hyphen, so that no command reads the name as an option", "-rf", "-x",
         afternoon, "u", "\u2010rf_-x_05dot12dot2026_02_07_09_u.pdf"},
        {"a name that is only control characters leaves the description first", "\x1b", "-x",
         afternoon, "u", "_-x_05dot12dot2026_02_07_09_u.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(VelmoraFileManager::reportFileName(c.name, c.description, c.time, c.tag),
                  c.fileName);
    }

    // userTag lowercases the address, non-ASCII letters included, and spells each dot as "dot"; no
    // address gives an empty tag.
    EXPECT_EQ(VelmoraFileManager::userTag("Ann.Lee@Example.COM"), "anndotlee@exampledotcom");
    EXPECT_EQ(VelmoraFileManager::userTag("Jürgen.Öz@Example.DE"), "jürgendotöz@exampledotde");
    EXPECT_EQ(VelmoraFileManager::userTag(std::nullopt), "");
}

namespace {

struct LocationCase {
    const char* rule;
    std::string name;
    std::string description;
};

class VelmoraFileManagerLocationTest : public ReportsFixture,
                                       public testing::WithParamInterface<LocationCase> {};

// Names that would climb out of, leave or split a path; each must still land in the report folder.
const LocationCase locationCases[] = {
    {"PlainTexts", "Dr. Who", "Q3 review"},
    {"ClimbingOut", "../../../escaped", "x"},
    {"AbsolutePaths", "/absolute/path", "/y"},
    {"BackslashAndColon", "a\\b", "c:d"},
};

}  // namespace

TEST_P(VelmoraFileManagerLocationTest, ReportFileURLMakesTheFolderAndNeverLeavesIt) {
    // The folder must not exist yet, so the test also checks that the save makes it.
    ASSERT_FALSE(fs::exists(reportFolder()));
    const auto time = localTime(2026, 12, 5, 14, 7, 9);
    const auto locations =
        VelmoraFileManager::reportLocations(GetParam().name, GetParam().description, "u", time);
    ASSERT_TRUE(locations);
    const auto location = VelmoraFileManager::writeReport("%PDF-1.4", *locations);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->parent_path(), reportFolder());
    EXPECT_EQ(TestSupport::readFile(*location), "%PDF-1.4");
    EXPECT_EQ(listedNames().size(), 1u);
    // Walking the whole home for PDFs shows that no path fragment put a file anywhere outside the
    // report folder.
    for (const auto& entry : fs::recursive_directory_iterator(FileLocations::home())) {
        if (entry.path().extension() == ".pdf") {
            EXPECT_EQ(entry.path().parent_path(), reportFolder());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VelmoraFileManager, VelmoraFileManagerLocationTest,
                         testing::ValuesIn(locationCases), NamedCase());

// Reading the file name back gives the rewritten texts, with "dotdot" and division slashes as they
// stand, while the date comes back with its dots.
TEST_F(VelmoraFileManagerTest, AClimbingNameIsShownAsThePlainNameItBecame) {
    const auto time = localTime(2026, 12, 5, 14, 7, 9);
    const auto shown = reportDisplayInfo(
        *VelmoraFileManager::reportFileURL("../../../escaped", "Q3/Q4", "u", time));
    EXPECT_EQ(shown.name, "dotdot\u2215dotdot\u2215dotdot\u2215escaped");
    EXPECT_EQ(shown.description, "Q3\u2215Q4");
    EXPECT_EQ(shown.date, "05.12.2026");
}

TEST_F(VelmoraFileManagerTest, WritingNeverReplacesAFileAndLeavesNothingElse) {
    const auto time = localTime(2026, 12, 5, 14, 7, 9);
    const auto locations = VelmoraFileManager::reportLocations("A", "B", "u", time).value();
    // Chosen free, then taken by another instance's save before this one is written.
    const auto chosen = VelmoraFileManager::reportFileURL("A", "B", "u", time).value();
    TestSupport::writeFile(chosen, "the other instance's");
    // locations(n) is the n-th candidate: 1 is the plain name, and later ones add " n" before
    // ".pdf". With 1 taken, the first save gets 2 and the next gets 3, and the other file is left
    // untouched.
    EXPECT_EQ(VelmoraFileManager::writeReport("first", locations), locations(2));
    EXPECT_EQ(VelmoraFileManager::writeReport("second", locations), locations(3));
    EXPECT_EQ(TestSupport::readFile(chosen), "the other instance's");
    EXPECT_EQ(TestSupport::readFile(locations(2)), "first");
    EXPECT_EQ(TestSupport::readFile(locations(3)), "second");
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A_B_05dot12dot2026_02_07_09_u 2.pdf",
                                                       "A_B_05dot12dot2026_02_07_09_u 3.pdf",
                                                       "A_B_05dot12dot2026_02_07_09_u.pdf"}));

    Log::Capture log;
    // writeReport accepts any function from an index to a path; one inside a missing folder makes
    // the write fail, so the result is empty and the failure is logged.
    EXPECT_FALSE(VelmoraFileManager::writeReport(
        "x", [](int) { return reportFolder() / "missing" / "x.pdf"; }));
    EXPECT_TRUE(log.contains("Cannot write the report"));
}

namespace {

struct LengthCase {
    const char* rule;
    std::size_t length;
};

class VelmoraFileManagerLengthTest : public ReportsFixture,
                                     public testing::WithParamInterface<LengthCase> {};

// Lengths at and just below the 255-byte file-name limit that the last case names.
const LengthCase lengthCases[] = {
    {"Length250", 250},
    {"Length254", 254},
    {"Length255TheLongestAFileNameCanBe", 255},
};

}  // namespace

TEST_P(VelmoraFileManagerLengthTest, NamesAsLongAsTheFolderAllowsWrite) {
    // The file is written through a temporary beside it, whose name must fit as well.
    const auto time = localTime(2026, 12, 5, 14, 7, 9);
    // The file name without the report's name; the name makes up the rest of the length.
    const std::size_t rest = VelmoraFileManager::reportFileName("", "B", time, "u").size();
    const std::size_t length = GetParam().length;
    const auto locations =
        VelmoraFileManager::reportLocations(std::string(length - rest, 'W'), "B", "u", time);
    ASSERT_TRUE(locations);
    Log::Capture log;
    const auto location = VelmoraFileManager::writeReport("%PDF-1.4", *locations);
    ASSERT_TRUE(location);
    ASSERT_EQ(location->filename().string().size(), length);
    EXPECT_EQ(TestSupport::readFile(*location), "%PDF-1.4");
    EXPECT_TRUE(log.lines().empty());
    // The report and no temporary beside it, hidden or not.
    EXPECT_EQ(std::distance(fs::directory_iterator(reportFolder()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(VelmoraFileManager, VelmoraFileManagerLengthTest,
                         testing::ValuesIn(lengthCases), NamedCase());

TEST_F(VelmoraFileManagerTest, TheNextSaveRemovesWhatKilledSavesLeftBehind) {
    // Only the folder of the first candidate is used here, so no time is given.
    const auto locations = VelmoraFileManager::reportLocations("A", "B", "u").value();
    const auto folder = locations(1).parent_path();
    // Temporaries of saves killed before their rename.
    TestSupport::writeFile(folder / ".vtmpAb12Cd", "partial");
    TestSupport::writeFile(folder / ".vtmpXy98Zw", "partial");
    // One still being written by a live save, which holds its lock; and a hidden file
    // that is no temporary.
    TestSupport::writeFile(folder / ".vtmpEf34Gh", "growing");
    // An exclusive flock held through this descriptor marks the temporary as in use by a live
    // save, so writeReport must leave it.
    const int live = ::open((folder / ".vtmpEf34Gh").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    TestSupport::writeFile(folder / ".hidden.pdf", "kept");

    const auto location = VelmoraFileManager::writeReport("report", locations);
    ::close(live);
    ASSERT_TRUE(location);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    // The two unlocked temporaries are gone, while the locked one and the hidden file that is no
    // temporary stay beside the new report.
    EXPECT_EQ(names,
              (std::set<std::string>{location->filename().string(), ".vtmpEf34Gh", ".hidden.pdf"}));
}

TEST_F(VelmoraFileManagerTest, TheFolderListsEveryVisibleEntryOfEveryUser) {
    // Every visible entry is listed whatever its user tag or extension, the subfolder included;
    // only the dot-file is left out.
    EXPECT_TRUE(VelmoraFileManager::savedReportURLs().empty());
    fs::create_directories(reportFolder() / "subfolder");
    for (const char* name :
         {"Ward_Q3_05dot12dot2026_02_07_09_ann@xdotcom.pdf",
          "Ward_Q3_05dot12dot2026_02_07_09_bob@xdotcom.pdf", "notes.txt", ".hidden.pdf"}) {
        TestSupport::writeFile(reportFolder() / name, "x");
    }
    EXPECT_EQ(listedNames(),
              (std::vector<std::string>{"Ward_Q3_05dot12dot2026_02_07_09_ann@xdotcom.pdf",
                                        "Ward_Q3_05dot12dot2026_02_07_09_bob@xdotcom.pdf",
                                        "notes.txt", "subfolder"}));
}

// A report folder an older version left readable by all is narrowed as the history lists
// it, not only at the next save; a missing one is not made by listing.
TEST_F(VelmoraFileManagerTest, ListingNarrowsTheReportFolder) {
    // Listing a folder that does not exist yields nothing and does not create it.
    EXPECT_TRUE(VelmoraFileManager::savedReportURLs().empty());
    EXPECT_FALSE(fs::exists(reportFolder()));
    fs::create_directories(reportFolder());
    fs::permissions(reportFolder(), fs::perms(0755));
    TestSupport::writeFile(reportFolder() / "a_b_05dot12dot2026_u.pdf", "%PDF");
    EXPECT_EQ(VelmoraFileManager::savedReportURLs().size(), 1u);
    // Listing alone turned 0755 into owner read, write and execute only.
    EXPECT_EQ(fs::status(reportFolder()).permissions(), fs::perms::owner_all);
}

TEST_F(VelmoraFileManagerTest, AFolderThatCannotBeMadeGivesNoLocationAndAnEmptyList) {
    // A plain file where the folder should be blocks it: no location is given, the failure is
    // logged, and listing yields nothing.
    TestSupport::writeFile(reportFolder(), "not a folder");
    Log::Capture log;
    EXPECT_FALSE(VelmoraFileManager::reportFileURL("A", "B", "u"));
    EXPECT_TRUE(log.contains("Pdf could not be saved"));
    EXPECT_TRUE(VelmoraFileManager::savedReportURLs().empty());
}

TEST(VelmoraFileManager, FileURLsArePercentEncodedAbsolutePaths) {
    // Each byte is percent-encoded where needed: a space becomes %20 and '%' becomes %25, '@'
    // stays, and é and the division slash become their UTF-8 bytes, C3 A9 and E2 88 95.
    EXPECT_EQ(VelmoraFileManager::fileURLText("/docs/Velmora/Drdot Who_Q3%_u@x.pdf"),
              "file:///docs/Velmora/Drdot%20Who_Q3%25_u@x.pdf");
    EXPECT_EQ(VelmoraFileManager::fileURLText("/a/\u00e9\u2215.pdf"),
              "file:///a/%C3%A9%E2%88%95.pdf");
}
