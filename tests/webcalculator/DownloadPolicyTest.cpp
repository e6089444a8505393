#include "webcalculator/DownloadPolicy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Action = DownloadPolicy::Action;

const MimeType pdf{"application/pdf", "pdf"};
const std::vector<MimeType> pdfOnly = {pdf};

struct DecisionCase {
    const char* rule;
    std::optional<std::string> url;
    bool navigable;
    std::string mimeType;
    std::vector<MimeType> mimeTypes;
    DownloadPolicy::Decision expected;
};

void PrintTo(const DecisionCase& row, std::ostream* out) {
    *out << row.rule;
}

class ResponseDecision : public testing::TestWithParam<DecisionCase> {};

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

const std::string pdfUrl = "https://127.0.0.1/vl/trx-report.pdf";

INSTANTIATE_TEST_SUITE_P(
    DownloadPolicy, ResponseDecision,
    testing::Values(
        DecisionCase{"NoUrlIsCancelled",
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
        DecisionCase{
            "APdfIsDownloaded", pdfUrl, true, "application/pdf", pdfOnly, {Action::download, pdf}},
        DecisionCase{"CaseBlanksAndParametersDoNotCount",
                     pdfUrl,
                     true,
                     " Application/PDF ; charset=binary",
                     pdfOnly,
                     {Action::download, pdf}},
        DecisionCase{"ATypeThatOnlyContainsPdfIsNoPdf",
                     pdfUrl,
                     true,
                     "application/x-pdf-viewer",
                     pdfOnly,
                     {Action::allow, std::nullopt}},
        DecisionCase{"ATypeThatOnlyStartsAsPdfIsNoPdf",
                     pdfUrl,
                     true,
                     "application/pdfx",
                     pdfOnly,
                     {Action::allow, std::nullopt}},
        DecisionCase{"NoTypeIsNoPdf", pdfUrl, true, "", pdfOnly, {Action::allow, std::nullopt}},
        DecisionCase{"TheFirstMatchingEntryInListOrderWins",
                     pdfUrl,
                     true,
                     "application/pdf",
                     {{"application/pdf", "bin"}, pdf},
                     {Action::download, MimeType{"application/pdf", "bin"}}},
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

INSTANTIATE_TEST_SUITE_P(
    DownloadPolicy, FileNameFromHeader,
    testing::Values(
        NameCase{"PlainName", "attachment; filename=report.pdf", "report.pdf"},
        NameCase{"QuotationMarksAreDropped", "attachment; filename=\"report.pdf\"", "report.pdf"},
        NameCase{"OnlyQuotationMarksGiveNone", "attachment; filename=\"\"", std::nullopt},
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
// folder it is written to, and it is a PDF by its name.
struct SafeCase {
    const char* rule;
    std::string contentDisposition;
    std::string written;
};

void PrintTo(const SafeCase& row, std::ostream* out) {
    *out << row.rule;
}

class WrittenName : public testing::TestWithParam<SafeCase> {};

TEST_P(WrittenName, NeverLeavesItsFolderAndEndsInTheExtension) {
    const auto& row = GetParam();
    const std::string written =
        DownloadPolicy::writtenFileName(DownloadPolicy::fileName(row.contentDisposition), pdf);
    EXPECT_EQ(written, row.written);

    const std::filesystem::path folder = "/velmora/tmp/0F1E";
    EXPECT_EQ((folder / written).lexically_normal().parent_path(), folder);
}

INSTANTIATE_TEST_SUITE_P(
    DownloadPolicy, WrittenName,
    testing::Values(
        SafeCase{"ParentFoldersAreDropped", "attachment; filename=../../.bashrc", ".bashrc.pdf"},
        SafeCase{"AnAbsolutePathKeepsItsLastPart", "attachment; filename=/etc/passwd",
                 "passwd.pdf"},
        SafeCase{"ABackslashSeparatesToo", "attachment; filename=a\\b.pdf", "b.pdf"},
        SafeCase{"DotDotBecomesTheDefault", "attachment; filename=..", "default.pdf"},
        SafeCase{"DotBecomesTheDefault", "attachment; filename=.", "default.pdf"},
        SafeCase{"AFolderNameAloneBecomesTheDefault", "attachment; filename=reports/",
                 "default.pdf"},
        SafeCase{"NulIsRemoved", std::string("attachment; filename=TRX\0.pdf", 29), "TRX.pdf"},
        SafeCase{"NulCannotHideADotDot", std::string("attachment; filename=a/.\0.", 26),
                 "default.pdf"},
        SafeCase{"QuotationMarksAreNoPartOfTheWrittenName",
                 "attachment; filename=\"TRX-Report.pdf\"", "TRX-Report.pdf"},
        SafeCase{"NoHeaderNameGivesTheDefault", "attachment", "default.pdf"},
        SafeCase{"AnotherExtensionKeepsItsTextButIsNoLongerTheEnd",
                 "attachment; filename=report.html", "report.html.pdf"},
        SafeCase{"ALauncherBecomesAPdf", "attachment; filename=launcher.desktop",
                 "launcher.desktop.pdf"},
        SafeCase{"NoExtensionGetsOne", "attachment; filename=report", "report.pdf"},
        SafeCase{"HalfTheExtensionIsNone", "attachment; filename=report.pd", "report.pd.pdf"},
        SafeCase{"TheExtensionInCapitalsIsWrittenAsTheEntrysOwn", "attachment; filename=Report.PDF",
                 "Report.pdf"}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST(DownloadPolicy, DefaultNameTakesTheExtensionOfTheFirstMatchingEntry) {
    EXPECT_EQ(DownloadPolicy::defaultFileName("application/pdf", pdfOnly), "default.pdf");
    EXPECT_EQ(DownloadPolicy::defaultFileName(
                  "application/pdf", {{"application/zip", "zip"}, {"application/pdf", "p"}}),
              "default.p");
    EXPECT_EQ(DownloadPolicy::defaultFileName("text/html", pdfOnly), "default");
}

TEST(DownloadPolicy, OnlyALeadingBlobSchemeIsStripped) {
    EXPECT_EQ(DownloadPolicy::withoutBlobScheme("blob:https://127.0.0.1/4f2a"),
              "https://127.0.0.1/4f2a");
    EXPECT_EQ(DownloadPolicy::withoutBlobScheme("https://127.0.0.1/blob:4f2a"),
              "https://127.0.0.1/blob:4f2a");
}

}  // namespace
