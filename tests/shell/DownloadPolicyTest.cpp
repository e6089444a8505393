/*
 * Tests the static helpers of DownloadPolicy with table-driven gtest suites. decide turns a
 * response's URL, a navigation callback, its MIME type and a list of MimeType entries into cancel,
 * download or allow. fileName takes the name out of a Content-Disposition header, and safeFileName
 * reduces that name to one that cannot leave the folder it is written into. Each row carries a
 * rule string that becomes the generated test name and is all PrintTo prints on failure. The
 * WrittenName rows chain fileName, a default and safeFileName in the way a download gets its name.
 */
#include "shell/DownloadPolicy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Action = DownloadPolicy::Action;

// The single entry shared by most rows. The rows show that the first field is looked for inside
// the MIME type and the second gives the extension: {"pdf","p"} yields "default.p".
const std::vector<MimeType> pdfOnly = {{"pdf", "pdf"}};

// One row of the decide table. A url of nullopt models a response without a URL, navigable is what
// the callback answers, and expected pairs the action with the matched entry, which is set only
// for download.
struct DecisionCase {
    const char* rule;
    std::optional<std::string> url;
    bool navigable;
    std::string mimeType;
    std::vector<MimeType> mimeTypes;
    DownloadPolicy::Decision expected;
};

// gtest finds this overload by argument lookup when it prints a failing parameter; without it a
// struct is shown as raw bytes.
void PrintTo(const DecisionCase& row, std::ostream* out) {
    *out << row.rule;
}

class ResponseDecision : public testing::TestWithParam<DecisionCase> {};

// Records every URL handed to the callback, so the check below can show the callback is never
// asked when the URL is missing and is asked exactly once otherwise, allow rows included.
TEST_P(ResponseDecision, FollowsTheRulesInOrder) {
    const auto& row = GetParam();
    std::vector<std::string> asked;
    const auto decision = DownloadPolicy::decide(
        row.url,
        [&](const std::string& url) {
            asked.push_back(url);
            return row.navigable;
        },
        row.mimeType, row.mimeTypes);
    EXPECT_EQ(decision, row.expected);
    // The delegate is asked about the URL only when there is one.
    EXPECT_EQ(asked.size(), row.url ? 1u : 0u);
}

// Shared by the rows that need a URL. Its .pdf ending decides nothing: the empty-list row passes
// it with application/pdf and still expects allow.
const std::string pdfUrl = "https://127.0.0.1/vl/trx-report.pdf";

// The rows, read in order, are the rules. A missing URL cancels, and a refused URL cancels even
// for a matching type. Otherwise the first entry whose first field occurs in the MIME type gives
// download with that entry: application/pdf against {application,bin},{pdf,pdf} picks
// {application,bin}. No match, or an empty list, gives allow. The last lambda makes each rule the
// test name, so rules must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(DownloadPolicy, ResponseDecision,
                         testing::Values(DecisionCase{"NoUrlIsCancelled",
                                                      std::nullopt,
                                                      true,
                                                      "application/pdf",
                                                      pdfOnly,
                                                      {Action::cancel, std::nullopt}},
                                         DecisionCase{"ARefusedUrlIsCancelledEvenForAPdf",
                                                      pdfUrl,
                                                      false,
                                                      "application/pdf",
                                                      pdfOnly,
                                                      {Action::cancel, std::nullopt}},
                                         DecisionCase{"APdfIsDownloaded",
                                                      pdfUrl,
                                                      true,
                                                      "application/pdf",
                                                      pdfOnly,
                                                      {Action::download, MimeType{"pdf", "pdf"}}},
                                         DecisionCase{"TheTypeIsAFragmentOfTheMimeType",
                                                      pdfUrl,
                                                      true,
                                                      "application/x-pdf",
                                                      pdfOnly,
                                                      {Action::download, MimeType{"pdf", "pdf"}}},
                                         DecisionCase{
                                             "TheFirstMatchingEntryInListOrderWins",
                                             pdfUrl,
                                             true,
                                             "application/pdf",
                                             {{"application", "bin"}, {"pdf", "pdf"}},
                                             {Action::download, MimeType{"application", "bin"}}},
                                         DecisionCase{"AnHtmlPageIsAllowed",
                                                      "https://127.0.0.1/vl/trx-login",
                                                      true,
                                                      "text/html; charset=utf-8",
                                                      pdfOnly,
                                                      {Action::allow, std::nullopt}},
                                         DecisionCase{"WithoutEntriesEverythingIsAllowed",
                                                      pdfUrl,
                                                      true,
                                                      "application/pdf",
                                                      {},
                                                      {Action::allow, std::nullopt}}),
                         [](const auto& info) { return std::string(info.param.rule); });

// expected is nullopt when the header gives no name at all.
struct NameCase {
    const char* rule;
    std::string contentDisposition;
    std::optional<std::string> expected;
};

void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.rule;
}

class FileNameFromHeader : public testing::TestWithParam<NameCase> {};

TEST_P(FileNameFromHeader, IsTheSecondPieceAfterFilename) {
    EXPECT_EQ(DownloadPolicy::fileName(GetParam().contentDisposition), GetParam().expected);
}

// fileName splits the header on runs of blanks and takes the second piece. It keeps what follows
// filename= or filename*= verbatim, so quotes and a charset prefix stay. A blank inside the name
// cuts it, so "my report.pdf" gives "my". A header of one piece, another parameter or an empty
// value gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    DownloadPolicy, FileNameFromHeader,
    testing::Values(
        NameCase{"PlainName", "attachment; filename=report.pdf", "report.pdf"},
        NameCase{"QuotationMarksStay", "attachment; filename=\"report.pdf\"", "\"report.pdf\""},
        NameCase{"ExtendedFormKeepsItsCharsetPrefix", "attachment; filename*=UTF-8''r.pdf",
                 "UTF-8''r.pdf"},
        NameCase{"ABlankEndsTheName", "attachment; filename=my report.pdf", "my"},
        NameCase{"RepeatedBlanksCountOnce", "attachment;  filename=report.pdf", "report.pdf"},
        NameCase{"OnlyOnePieceGivesNone", "attachment", std::nullopt},
        NameCase{"NameAloneIsOnlyOnePiece", "filename=report.pdf", std::nullopt},
        NameCase{"AnotherParameterGivesNone", "attachment; name=report.pdf", std::nullopt},
        NameCase{"AnEmptyValueGivesNone", "attachment; filename=", std::nullopt},
        NameCase{"EmptyHeaderGivesNone", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.rule); });

// The names a file is written under: whatever a header says, the file stays in the
// folder it is written to.
struct SafeCase {
    const char* rule;
    std::string contentDisposition;
    // The exact name expected from safeFileName; default.pdf marks every case where nothing usable
    // is left of the offered name.
    std::string written;
};

void PrintTo(const SafeCase& row, std::ostream* out) {
    *out << row.rule;
}

class WrittenName : public testing::TestWithParam<SafeCase> {};

// Names a file the way a download is named: the header's name if there is one, else default.pdf,
// passed through safeFileName with that same default.
TEST_P(WrittenName, NeverLeavesItsFolder) {
    const auto& row = GetParam();
    const auto offered = DownloadPolicy::fileName(row.contentDisposition).value_or("default.pdf");
    const std::string written = DownloadPolicy::safeFileName(offered, "default.pdf");
    EXPECT_EQ(written, row.written);

    // Joining the written name to a folder and normalising it lexically must give back that folder
    // as parent. A surviving separator or a .. would change the parent: folder/.. normalises to
    // the folder's own parent.
    const std::filesystem::path folder = "/velmora/tmp/0F1E";
    EXPECT_EQ((folder / written).lexically_normal().parent_path(), folder);
}

INSTANTIATE_TEST_SUITE_P(
    DownloadPolicy, WrittenName,
    testing::Values(
        SafeCase{"ParentFoldersAreDropped", "attachment; filename=../../.bashrc", ".bashrc"},
        SafeCase{"AnAbsolutePathKeepsItsLastPart", "attachment; filename=/etc/passwd", "passwd"},
        SafeCase{"ABackslashSeparatesToo", "attachment; filename=a\\b.pdf", "b.pdf"},
        SafeCase{"DotDotBecomesTheDefault", "attachment; filename=..", "default.pdf"},
        SafeCase{"DotBecomesTheDefault", "attachment; filename=.", "default.pdf"},
        SafeCase{"AFolderNameAloneBecomesTheDefault", "attachment; filename=reports/",
                 "default.pdf"},
        SafeCase{"NulIsRemoved", std::string("attachment; filename=TRX\0.pdf", 29), "TRX.pdf"},
        SafeCase{"NulCannotHideADotDot", std::string("attachment; filename=a/.\0.", 26),
                 "default.pdf"},
        SafeCase{"QuotationMarksStayInTheWrittenName", "attachment; filename=\"TRX-Report.pdf\"",
                 "\"TRX-Report.pdf\""},
        SafeCase{"NoHeaderNameGivesTheDefault", "attachment", "default.pdf"}),
    [](const auto& info) { return std::string(info.param.rule); });

// The result is default plus the second field of the first entry whose first field occurs in the
// MIME type. With no match it is plain default, without a dot.
TEST(DownloadPolicy, DefaultNameTakesTheExtensionOfTheFirstMatchingEntry) {
    EXPECT_EQ(DownloadPolicy::defaultFileName("application/pdf", pdfOnly), "default.pdf");
    EXPECT_EQ(DownloadPolicy::defaultFileName("application/pdf", {{"zip", "zip"}, {"pdf", "p"}}),
              "default.p");
    EXPECT_EQ(DownloadPolicy::defaultFileName("text/html", pdfOnly), "default");
}

// Only a blob: at the very start is removed; the same text later in the URL stays.
TEST(DownloadPolicy, OnlyALeadingBlobSchemeIsStripped) {
    EXPECT_EQ(DownloadPolicy::withoutBlobScheme("blob:https://127.0.0.1/4f2a"),
              "https://127.0.0.1/4f2a");
    EXPECT_EQ(DownloadPolicy::withoutBlobScheme("https://127.0.0.1/blob:4f2a"),
              "https://127.0.0.1/blob:4f2a");
}

}  // namespace
