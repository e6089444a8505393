#include "webcalculator/FileDownload.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <regex>

#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"

namespace fs = std::filesystem;

namespace {

const MimeType pdf{"application/pdf", "pdf"};

using Downloaded = Result<fs::path, std::string>;

// The separate download against the stand-in, whose PDFs need the session cookie that
// its calculator page sets.
class FileDownloadTest : public testing::Test {
protected:
    explicit FileDownloadTest(std::vector<std::string> faults = {}) : standin(std::move(faults)) {}

    void SetUp() override {
        ASSERT_TRUE(standin.running()) << standin.startFailure();
        // The client writes its certificate bundle into tmp/ when first used: before the
        // tests look at what is there.
        HttpTransport::shared();
    }

    std::string url(const std::string& path) const { return "https://" + standin.host() + path; }

    // Opens the calculator page as the web view would and keeps the cookie it sets.
    HttpCookie sessionCookie() {
        std::optional<HttpResult> page;
        HttpRequest request;
        request.url = url("/vl/trx-login?email=a@b.c&country_id=fr");
        HttpTransport::shared().send(std::move(request), [&](HttpResult result) {
            MainQueue::post([&, result] { page = result; });
        });
        EXPECT_TRUE(loop.runUntil([&] { return page.has_value(); }));
        const std::string header = page && *page ? (*page)->header("Set-Cookie").value_or("") : "";
        std::smatch match;
        EXPECT_TRUE(std::regex_search(header, match, std::regex("^([^=]+)=([^;]*);"))) << header;
        return {match[1], match[2], "127.0.0.1", "/vl", true, true, 0};
    }

    // Downloads and waits for its one outcome: the file, or why it was dropped (`reason`,
    // also logged).
    std::optional<fs::path> download(const std::string& path, std::vector<HttpCookie> cookies) {
        Log::Capture log;
        std::optional<Downloaded> outcome;
        FileDownload(HttpTransport::shared(), folders)
            .start(url(path), std::move(cookies), pdf,
                   [&](Downloaded arrived) { outcome = std::move(arrived); });
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
        loop.drain();
        dropped = log.lines();
        reason = outcome && !*outcome ? outcome->error() : "";
        return outcome ? outcome->ok() : std::nullopt;
    }

    // Every file under the home folder, so that a test can see that nothing was written
    // where it should not be.
    static std::vector<fs::path> filesUnderHome() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(TestSupport::home())) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        return files;
    }

    StandinProcess standin;
    RunLoop loop;
    std::shared_ptr<DownloadFolders> folders = std::make_shared<DownloadFolders>();
    std::vector<std::string> dropped;
    std::string reason;
};

TEST_F(FileDownloadTest, WithTheViewsCookieTheFileLandsInAFreshFolderUnderTheHeadersName) {
    const auto file = download("/vl/trx-report.pdf", {sessionCookie()});
    ASSERT_TRUE(file);
    // The header's quotation marks are no part of the name.
    EXPECT_EQ(file->filename(), "TRX-Report.pdf");
    EXPECT_EQ(file->parent_path().parent_path(), FileLocations::temporary());
    EXPECT_TRUE(
        std::regex_match(file->parent_path().filename().string(),
                         std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                                    "[0-9A-F]{12}")));
    EXPECT_EQ(TestSupport::readFile(*file).rfind("%PDF-", 0), 0u);
    // For the user alone, as everything under the home.
    EXPECT_EQ(fs::status(*file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file->parent_path()).permissions(), fs::perms::owner_all);
    // Nothing else is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file->parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(FileDownloadTest, EachDownloadGetsAFolderOfItsOwn) {
    const auto cookie = sessionCookie();
    const auto first = download("/vl/trx-report.pdf", {cookie});
    const auto second = download("/vl/trx-report.pdf", {cookie});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->parent_path(), second->parent_path());
    EXPECT_TRUE(fs::exists(*first));
}

TEST_F(FileDownloadTest, AHeaderNameWithParentFoldersStaysInTheDownloadFolder) {
    const auto before = filesUnderHome();
    const auto file = download("/vl/trx-report-unsafe.pdf", {sessionCookie()});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->filename(), "TRX-Unsafe.pdf");
    EXPECT_EQ(file->parent_path().parent_path(), FileLocations::temporary());
    EXPECT_FALSE(fs::exists(FileLocations::temporary() / "../../TRX-Unsafe.pdf"));
    auto after = filesUnderHome();
    std::erase_if(after, [&](const fs::path& found) {
        return std::find(before.begin(), before.end(), found) != before.end();
    });
    // The stand-in's own log is the other file that may have grown.
    std::erase_if(after, [](const fs::path& found) { return found.filename() == "output.log"; });
    EXPECT_EQ(after, std::vector<fs::path>{*file});
}

TEST_F(FileDownloadTest, APdfIsWrittenWithThePdfExtensionWhateverItsHeaderNames) {
    const auto cookie = sessionCookie();
    std::string umlauts;  // "ü" 150 times, as the query carries it
    std::string umlautsKept;
    for (int i = 0; i < 150; ++i) {
        umlauts += "%C3%BC";
        if (i < 125) umlautsKept += "\xC3\xBC";  // two bytes each, kept whole
    }
    const std::pair<std::string, std::string> names[] = {
        {"report.html", "report.html.pdf"},
        {"launcher.desktop", "launcher.desktop.pdf"},
        {"Report.PDF", "Report.pdf"},
        // Past a file system's 255 bytes, shortened as report names are.
        {std::string(300, 'x') + ".pdf", std::string(251, 'x') + ".pdf"},
        {umlauts + ".pdf", umlautsKept + ".pdf"},
    };
    for (const auto& [offered, written] : names) {
        SCOPED_TRACE(offered);
        const auto file = download("/vl/trx-file?type=application/pdf&name=" + offered, {cookie});
        ASSERT_TRUE(file);
        EXPECT_EQ(file->filename(), written);
    }
}

TEST_F(FileDownloadTest, ItsFoldersGoWhenTheirOwnerDoes) {
    const auto file = download("/vl/trx-report.pdf", {sessionCookie()});
    ASSERT_TRUE(file);
    folders.reset();
    EXPECT_FALSE(fs::exists(file->parent_path()));
}

TEST_F(FileDownloadTest, AReplyAfterItsOwnerIsGoneIsDropped) {
    const auto cookie = sessionCookie();
    Log::Capture log;
    std::optional<Downloaded> outcome;
    FileDownload(HttpTransport::shared(), folders)
        .start(url("/vl/trx-report.pdf"), {cookie}, pdf,
               [&](Downloaded arrived) { outcome = std::move(arrived); });
    folders.reset();
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error(), "its screen has closed");
    EXPECT_TRUE(log.contains("Separate download dropped: its screen has closed"));
}

// A write that fails part-way (here the file-size limit, as a full disk would) leaves no
// part of the file behind.
TEST_F(FileDownloadTest, AFileThatCannotBeWrittenWholeLeavesNothing) {
    const auto cookie = sessionCookie();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto file = download("/vl/trx-report.pdf", {cookie});
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_FALSE(file);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find("cannot write"), std::string::npos) << dropped[0];
    EXPECT_EQ(dropped[0], "Separate download dropped: " + reason);
    // No file at all, whatever the name of its temporary.
    for (const auto& entry : fs::recursive_directory_iterator(FileLocations::temporary())) {
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }
}

struct DroppedCase {
    const char* rule;
    std::optional<HttpCookie> cookie;  // the session cookie, changed as the row says
    std::string path;
    std::string logged;
};

void PrintTo(const DroppedCase& row, std::ostream* out) {
    *out << row.rule;
}

class DroppedDownload : public FileDownloadTest, public testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedDownload, ReportsNothingAndWritesNothing) {
    const auto& row = GetParam();
    std::vector<HttpCookie> cookies;
    if (row.cookie) {
        HttpCookie cookie = sessionCookie();
        cookie.path = row.cookie->path;
        cookie.domain = row.cookie->domain;
        cookies.push_back(cookie);
    }
    const auto tmpBefore =
        std::distance(fs::directory_iterator(FileLocations::temporary()), fs::directory_iterator());
    EXPECT_FALSE(download(row.path, cookies));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find(row.logged), std::string::npos) << dropped[0];
    EXPECT_EQ(reason, row.logged);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(FileLocations::temporary()), fs::directory_iterator()),
        tmpBefore);
}

INSTANTIATE_TEST_SUITE_P(
    FileDownload, DroppedDownload,
    testing::Values(
        DroppedCase{"WithoutCookiesTheServiceRefuses", std::nullopt, "/vl/trx-report.pdf",
                    "HTTP status 403"},
        DroppedCase{"ACookieForAnotherPathIsNotSent", HttpCookie{"", "", "127.0.0.1", "/other"},
                    "/vl/trx-report.pdf", "HTTP status 403"},
        DroppedCase{"ACookieForAnotherHostIsNotSent", HttpCookie{"", "", "localhost", "/vl"},
                    "/vl/trx-report.pdf", "HTTP status 403"},
        DroppedCase{"AMissingPageIsNoFile", HttpCookie{"", "", "127.0.0.1", "/vl"},
                    "/vl/no-such-report.pdf", "HTTP status 404"},
        DroppedCase{"AReplyOfAnotherTypeIsNoFile", HttpCookie{"", "", "127.0.0.1", "/vl"},
                    "/vl/trx-file?type=text/html&name=report.pdf",
                    "the reply is text/html, not application/pdf"},
        DroppedCase{"AReplyOfATypeThatOnlyContainsPdfIsNoFile",
                    HttpCookie{"", "", "127.0.0.1", "/vl"},
                    "/vl/trx-file?type=application/x-pdf-viewer&name=a.desktop",
                    "the reply is application/x-pdf-viewer, not application/pdf"}),
    [](const auto& info) { return std::string(info.param.rule); });

class CutOffDownload : public FileDownloadTest {
protected:
    CutOffDownload() : FileDownloadTest({"--fault", "trx-report.pdf=truncated"}) {}
};

TEST_F(CutOffDownload, APdfCutOffIsNoFile) {
    const auto tmpBefore =
        std::distance(fs::directory_iterator(FileLocations::temporary()), fs::directory_iterator());
    EXPECT_FALSE(download("/vl/trx-report.pdf", {sessionCookie()}));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], "Separate download dropped: " + reason);
    EXPECT_NE(reason.find("transfer closed"), std::string::npos) << reason;
    EXPECT_EQ(
        std::distance(fs::directory_iterator(FileLocations::temporary()), fs::directory_iterator()),
        tmpBefore);
}

TEST(FileDownload, AnUnreachableServiceIsDropped) {
    std::optional<Downloaded> outcome;
    RunLoop loop;
    Log::Capture log;
    {
        // A port that was just free: nothing listens there.
        ASSERT_STANDIN(stopped);
    }
    const auto folders = std::make_shared<DownloadFolders>();
    FileDownload(HttpTransport::shared(), folders)
        .start("https://" + std::string(std::getenv("VELMORA_SERVICE_HOST")) + "/vl/trx-report.pdf",
               {}, pdf, [&](Downloaded arrived) { outcome = std::move(arrived); });
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
    ASSERT_FALSE(*outcome);
    EXPECT_NE(outcome->error().find("Couldn't connect"), std::string::npos) << outcome->error();
    EXPECT_TRUE(log.contains("Separate download dropped: " + outcome->error()));
}

TEST(FileDownload, ATextThatIsNoUrlIsDropped) {
    RunLoop loop;
    Log::Capture log;
    std::optional<Downloaded> outcome;
    FileDownload(HttpTransport::shared(), {})
        .start("https://127.0.0.1/a report.pdf", {}, pdf,
               [&](Downloaded arrived) { outcome = std::move(arrived); });
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error(), "not a URL");
    EXPECT_TRUE(log.contains("Separate download dropped: not a URL"));
}

}  // namespace
