#include "reports/SaveReportViewModel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <set>

#include "NamedCase.h"
#include "ReportsFixture.h"
#include "SmallPdf.h"
#include "TestSupport.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "reports/ReportDisplayInfo.h"
#include "reports/ReportInputsFile.h"
#include "reports/VelmoraFileManager.h"

namespace fs = std::filesystem;

namespace {

using SaveReportViewModelTest = ReportsFixture;

fs::path reportFolder() {
    return FileLocations::documents() / VelmoraFileManager::folderName;
}

// Every multi-byte character complete: a lead byte followed by its continuation bytes.
bool isWholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

}  // namespace

TEST(SaveReportViewModel, SavingNeedsACharacterInBothFields) {
    struct Case {
        const char* rule;
        std::string name;
        std::string description;
        bool enabled;
    };
    const Case cases[] = {
        {"both empty", "", "", false},
        {"no description", "Ward", "", false},
        {"no name", "", "Q3", false},
        {"blanks count as characters", " ", " ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SaveReportViewModel::canSave(c.name, c.description), c.enabled);
    }
}

TEST_F(SaveReportViewModelTest, SavingWritesTheFileFillsTheFormAndStoresTheRecord) {
    signIn("Ann.Lee@Example.com");
    chooseCountry("Deutschland", "de", "€");
    ReportForm form;
    form.write([](SyncPDF& figures) { figures = formWithFigures(3); });
    SaveReportViewModel viewModel = saveReportViewModel(form);
    std::vector<std::string> toasts;
    const auto showToast = [&](const std::string& text) { toasts.push_back(text); };
    const auto compose = [] { return std::optional<std::string>("%PDF-1.4 report"); };

    EXPECT_FALSE(viewModel.save("Dr. Who", "", compose, showToast));
    const auto saved = viewModel.save("Dr. Who", "Q3 review", compose, showToast,
                                      localTime(2026, 12, 5, 14, 7, 9));
    ASSERT_TRUE(saved && saved->location && saved->written);
    const std::string fileName =
        "Drdot Who_Q3 review_05dot12dot2026_02_07_09_anndotlee@exampledotcom.pdf";
    EXPECT_EQ(*saved->location, reportFolder() / fileName);
    EXPECT_EQ(TestSupport::readFile(*saved->location), "%PDF-1.4 report");
    EXPECT_EQ(toasts, std::vector<std::string>{"The report has been saved."});

    const SyncPDF texts = form.read();
    EXPECT_EQ(texts.user_email, "ann.lee@example.com");
    EXPECT_EQ(texts.date_time, "05.12.2026");
    EXPECT_EQ(texts.pdf_name, "Dr. Who");
    EXPECT_EQ(texts.pdf_description, "Q3 review");
    EXPECT_EQ(texts.pdf_id, fileName);
    EXPECT_EQ(texts.pdf_file, VelmoraFileManager::fileURLText(*saved->location));
    EXPECT_EQ(texts.average_cpp, formWithFigures(3).average_cpp);

    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].pdfURL, fileName);
    EXPECT_EQ(reports[0].email, "ann.lee@example.com");
    EXPECT_EQ(reports[0].pdfCreationDate, "05.12.2026");
    EXPECT_EQ(reports[0].countryID, "de");
}

TEST_F(SaveReportViewModelTest, TheSameNameTwelveHoursApartKeepsBothFilesAndNamesEachRecord) {
    signIn("u");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    const auto ignore = [](const std::string&) {};
    const auto save = [&](const char* bytes, int hour) {
        return viewModel.save(
            "Dr. Who", "Q3 review", [bytes] { return std::optional<std::string>(bytes); }, ignore,
            localTime(2026, 12, 5, hour, 7, 9));
    };
    const auto morning = save("morning", 2);
    const auto afternoon = save("afternoon", 14);
    const auto evening = save("evening", 14);
    ASSERT_TRUE(morning && afternoon && evening);
    EXPECT_EQ(morning->location->filename(), "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u.pdf");
    EXPECT_EQ(afternoon->location->filename(),
              "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u 2.pdf");
    EXPECT_EQ(evening->location->filename(), "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u 3.pdf");
    EXPECT_EQ(TestSupport::readFile(*morning->location), "morning");
    EXPECT_EQ(TestSupport::readFile(*afternoon->location), "afternoon");
    EXPECT_EQ(VelmoraFileManager::savedReportURLs().size(), 3u);
    EXPECT_EQ(reportDisplayInfo(*afternoon->location).name, "Drdot Who");
    EXPECT_EQ(reportDisplayInfo(*afternoon->location).date, "05.12.2026");

    std::vector<std::string> stored;
    for (const User& report : storedReports())
        stored.push_back(report.pdfURL.value_or(""));
    EXPECT_EQ(stored, (std::vector<std::string>{morning->location->filename().string(),
                                                afternoon->location->filename().string(),
                                                evening->location->filename().string()}));
}

namespace {

struct LongNameCase {
    const char* rule;
    std::string name;
    std::string description;
};

class SaveReportLongNameTest : public ReportsFixture,
                               public testing::WithParamInterface<LongNameCase> {};

std::vector<LongNameCase> longNameCases() {
    std::string umlauts;
    for (int i = 0; i < 200; ++i)
        umlauts += "\xC3\xBC";  // ü, two bytes
    return {
        {"AName255Bytes", std::string(255, 'n'), "Q3"},
        {"ADescription250Bytes", "Ward", std::string(250, 'd')},
        {"BothLong", std::string(300, 'n'), std::string(300, 'd')},
        {"DotsCountAsThreeBytes", std::string(120, '.'), "Q3"},
        {"TwoByteCharactersAreKeptWhole", umlauts, umlauts + "x"},
    };
}

}  // namespace

TEST_P(SaveReportLongNameTest, LongNamesAreShortenedToAFileNameTheFolderTakes) {
    signIn("ann@example.com");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    std::vector<std::string> toasts;
    const auto saved = viewModel.save(
        GetParam().name, GetParam().description, [] { return std::optional<std::string>("%PDF"); },
        [&](const std::string& text) { toasts.push_back(text); }, localTime(2026, 12, 5, 9, 0, 0));
    ASSERT_TRUE(saved && saved->location);
    EXPECT_TRUE(saved->written);
    EXPECT_EQ(toasts, std::vector<std::string>{"The report has been saved."});
    const std::string fileName = saved->location->filename().string();
    EXPECT_LE(fileName.size(), VelmoraFileManager::maxFileNameBytes);
    EXPECT_TRUE(isWholeUtf8(fileName));
    EXPECT_EQ(form.read().pdf_id, fileName);
    const ReportDisplayInfo shown = reportDisplayInfo(*saved->location);
    EXPECT_FALSE(shown.name.empty());
    EXPECT_FALSE(shown.description.empty());
    EXPECT_EQ(shown.date.substr(0, 10), "05.12.2026");
    EXPECT_EQ(storedReports().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SaveReport, SaveReportLongNameTest, testing::ValuesIn(longNameCases()),
                         NamedCase());

TEST_F(SaveReportViewModelTest, AReportThatCannotBeWrittenSaysSoAndStoresNoRecord) {
    // A user tag past the file system's limit leaves no name that can be written.
    signIn(std::string(300, 'a') + "@example.com");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    std::vector<std::string> toasts;
    Log::Capture log;
    const auto saved = viewModel.save(
        "Ward", "Q3", [] { return std::optional<std::string>("%PDF"); },
        [&](const std::string& text) { toasts.push_back(text); });
    ASSERT_TRUE(saved && saved->location);
    EXPECT_FALSE(saved->written);
    EXPECT_EQ(toasts, std::vector<std::string>{"The report could not be saved."});
    EXPECT_EQ(form.read().pdf_id, "");
    EXPECT_TRUE(storedReports().empty());
    EXPECT_TRUE(VelmoraFileManager::savedReportURLs().empty());
    // The failure is logged without the address its file name carries.
    EXPECT_TRUE(log.contains("Cannot write the report"));
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("aaaa@"), std::string::npos) << line;
}

TEST_F(SaveReportViewModelTest, AFigureThatIsNotANumberIsStoredAsZero) {
    signIn("u");
    ReportForm form;
    form.write([](SyncPDF& figures) {
        figures = formWithFigures(3);
        figures.average_cpp = std::nan("");
        figures.average_capital_future = std::nan("");
    });
    SaveReportViewModel viewModel = saveReportViewModel(form);
    const auto saved = viewModel.save(
        "Ward", "Q3", [] { return std::optional<std::string>("%PDF"); }, [](const std::string&) {});
    ASSERT_TRUE(saved && saved->written);
    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0].current && reports[0].future);
    EXPECT_EQ(reports[0].current->avgCPP, 0);
    EXPECT_EQ(reports[0].future->avgCapital, 0);
    EXPECT_EQ(reports[0].current->avgCapital, formWithFigures(3).average_capital);
}

// A folder outside the home, as another user's shared folder would be.
fs::path sharedFolder() {
    const fs::path shared = TestSupport::home().parent_path() / "shared";
    fs::create_directories(shared);
    return shared;
}

// "Saved" with no file would be a report the user never sees again, and its record would
// upload figures that no file on the device shows.
TEST_F(SaveReportViewModelTest, WithoutAReportFolderTheSaveFailsAndStoresNothing) {
    const struct {
        const char* rule;
        std::function<void()> arrange;
    } cases[] = {
        {"a file has the report folder's name",
         [] { TestSupport::writeFile(reportFolder(), "not a folder"); }},
        {"a file has the documents folder's name",
         [] { TestSupport::writeFile(FileLocations::home() / "Documents", "not a folder"); }},
        // No link is followed: nothing is written into its target.
        {"a link has the report folder's place",
         [] {
             fs::create_directories(FileLocations::home() / "Documents");
             fs::create_directory_symlink(sharedFolder(), reportFolder());
         }},
        {"a link has the documents folder's place",
         [] { fs::create_directory_symlink(sharedFolder(), FileLocations::home() / "Documents"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        fs::remove_all(FileLocations::home() / "Documents");
        c.arrange();
        signIn("ann@example.com");
        ReportForm form;
        SaveReportViewModel viewModel = saveReportViewModel(form);
        bool composed = false;
        std::vector<std::string> toasts;
        const auto saved = viewModel.save(
            "Ward", "Q3",
            [&] {
                composed = true;
                return std::optional<std::string>("%PDF");
            },
            [&](const std::string& text) { toasts.push_back(text); });
        fs::remove_all(FileLocations::home() / "Documents");
        EXPECT_TRUE(fs::is_empty(sharedFolder()));
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->location);
        EXPECT_FALSE(saved->written);
        EXPECT_FALSE(composed);
        EXPECT_EQ(toasts, std::vector<std::string>{"The report could not be saved."});
        EXPECT_EQ(form.read().pdf_id, "");
        EXPECT_TRUE(storedReports().empty());
    }
}

TEST_F(SaveReportViewModelTest, EverythingUnderTheHomeIsForItsUserOnly) {
    // The store holds the user's address, a report's name carries it and its pages a
    // hospital's prices: nobody else on the machine may read any of it.
    signIn("ann@example.com");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    const auto saved = viewModel.save(
        "Ward", "Q3", [] { return std::optional<std::string>("%PDF"); }, [](const std::string&) {});
    ASSERT_TRUE(saved && saved->written);
    ASSERT_EQ(storedReports().size(), 1u);  // the store is open, with its WAL beside it

    std::set<std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(FileLocations::home())) {
        struct stat status {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0) << entry.path();
        const auto relative = fs::relative(entry.path(), FileLocations::home()).string();
        seen.insert(relative);
        SCOPED_TRACE(relative);
        if (S_ISDIR(status.st_mode)) {
            EXPECT_EQ(status.st_mode & 07777, 0700u);
        } else {
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_mode & 07777, 0600u);
        }
    }
    for (const std::string& expected : std::vector<std::string>{
             "Library/Application Support/Velmora.sqlite",
             "Library/Application Support/Velmora.sqlite-wal",
             "Library/Application Support/UserDefaults.json", "Documents/Velmora",
             "Documents/Velmora/" + saved->location->filename().string()}) {
        EXPECT_EQ(seen.count(expected), 1u) << expected << " was not there to check";
    }
}

// The report's file carries what it was calculated from; bytes that qpdf cannot rewrite
// are saved as they are, without inputs, rather than lost.
TEST_F(SaveReportViewModelTest, TheSavedFileCarriesTheCalculatorsInputs) {
    chooseCountry("France", "fr", "€");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    ReportInputs inputs;
    inputs.countryCode = "fr";
    inputs.current = ReportInputs::Scenario{{"40", "30", "10", "10", "10", 20, true}, {}, {}, {}};
    viewModel.inputs = [&] { return std::optional<ReportInputs>(inputs); };
    const auto ignore = [](const std::string&) {};

    const auto saved = viewModel.save(
        "Ward", "Q3", [] { return std::optional(smallPdf("report")); }, ignore,
        localTime(2026, 12, 5, 14, 7, 9));
    ASSERT_TRUE(saved && saved->written);
    const auto read = ReportInputsFile::read(*saved->location);
    ASSERT_TRUE(read) << read.error().detail;
    EXPECT_EQ(*read, inputs);

    Log::Capture log;
    const auto plain = viewModel.save(
        "Ward", "Q4", [] { return std::optional<std::string>("not a PDF"); }, ignore,
        localTime(2026, 12, 5, 14, 7, 10));
    ASSERT_TRUE(plain && plain->written);
    EXPECT_EQ(TestSupport::readFile(*plain->location), "not a PDF");
    EXPECT_TRUE(log.contains("The report's inputs could not be embedded: "));
}
