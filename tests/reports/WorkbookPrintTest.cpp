#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "CommandOutput.h"
#include "LibreOffice.h"
#include "NamedCase.h"
#include "PdfPages.h"
#include "TestSupport.h"
#include "XlsxCells.h"
#include "reports/WorkbookContent.h"
#include "reports/workbook/XlsxWorkbookWriter.h"

namespace {

namespace fs = std::filesystem;
using Sheet = WorkbookContent::Sheet;
using CommandOutput::quoted;

// A sheet of a label column and `columns` value columns, each wide, headed by a title row and
// a row of column headings; its rows are numbered so that a page shows which it holds.
Sheet wideSheet(const std::string& name, int columns, int rows) {
    Sheet sheet;
    sheet.name = name;
    sheet.widths.push_back({0, 0, 34});
    sheet.widths.push_back({1, static_cast<WorkbookContent::Column>(columns), 22});
    sheet.cells.push_back({0, 0, std::string(name + " title"), {}});
    for (int column = 1; column <= columns; ++column) {
        const auto at = static_cast<WorkbookContent::Column>(column);
        sheet.cells.push_back({1, at, "Heading" + std::to_string(column), {}});
    }
    for (int row = 2; row < rows + 2; ++row) {
        const auto at = static_cast<WorkbookContent::Row>(row);
        sheet.cells.push_back({at, 0, "Label" + std::to_string(row), {}});
        for (int column = 1; column <= columns; ++column)
            sheet.cells.push_back(
                {at, static_cast<WorkbookContent::Column>(column), row * 1000.0 + column, {}});
    }
    return sheet;
}

WorkbookContent::PageSetup committeePage(std::string footer) {
    WorkbookContent::PageSetup page;
    page.paper = WorkbookContent::Paper::a4;
    page.landscape = true;
    page.onePageWide = true;
    page.repeatedRows = WorkbookContent::RowRange{0, 1};
    page.footer = std::move(footer);
    page.pageNumbers = true;
    return page;
}

fs::path written(const WorkbookContent& content, const fs::path& file) {
    fs::create_directories(file.parent_path());
    const auto result = XlsxWorkbookWriter().write(content, file);
    EXPECT_TRUE(result) << (result ? "" : result.error());
    return file;
}

std::string sheetXml(const fs::path& book, int sheet) {
    return XlsxCells::part(book, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml")
        .value_or("");
}

// The footer as Excel reads it, XML entities resolved; nothing when the sheet has none.
std::optional<std::string> footerOf(const std::string& xml) {
    std::smatch found;
    if (!std::regex_search(xml, found, std::regex("<oddFooter>([^<]*)</oddFooter>")))
        return std::nullopt;
    std::string text = found[1];
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (size_t at = 0; (at = text.find(entity, at)) != std::string::npos; ++at)
            text.replace(at, std::string(entity).size(), character);
    }
    return text;
}

// Whether `word` stands on its own in `text` (not inside a longer number).
bool hasWord(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|\\s)" + word + "(\\s|$)"));
}

// Characters as Excel counts them in a footer (UTF-16 units).
size_t units(const std::string& text) {
    size_t count = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) count += byte >= 0xF0 ? 2 : 1;
    }
    return count;
}

TEST(WorkbookPrint, SheetCarriesItsPageSetUpAndADefaultSheetNone) {
    WorkbookContent content;
    content.sheets.push_back(wideSheet("Inputs", 4, 3));
    content.sheets.back().page = committeePage("Ireland & Co &P &G &[Picture] 2026-11-30");
    content.sheets.push_back(wideSheet("Model", 4, 3));
    const auto book = written(content, TestSupport::home() / "page-setup.xlsx");

    const std::string set = sheetXml(book, 1);
    // Fit to pages, landscape, any number of pages tall; one page wide is the schema's default
    // fitToWidth, which libxlsxwriter leaves out.
    std::smatch pageSetup;
    ASSERT_TRUE(std::regex_search(set, pageSetup, std::regex("<pageSetup [^>]*>"))) << set;
    EXPECT_NE(pageSetup.str().find(R"(orientation="landscape")"), std::string::npos);
    EXPECT_NE(pageSetup.str().find(R"(paperSize="9")"), std::string::npos);
    EXPECT_NE(pageSetup.str().find(R"(fitToHeight="0")"), std::string::npos);
    EXPECT_TRUE(pageSetup.str().find("fitToWidth") == std::string::npos ||
                pageSetup.str().find(R"(fitToWidth="1")") != std::string::npos)
        << pageSetup.str();
    EXPECT_NE(set.find(R"(<pageSetUpPr fitToPage="1"/>)"), std::string::npos) << set;
    // Each '&' of the caller's text doubled (no code of its own), a word joiner keeping
    // "&G" and "&[" from libxlsxwriter's count of pictures; the page codes the writer's.
    EXPECT_EQ(footerOf(set),
              "&LIreland && Co &&P &&\u2060G &&\u2060[Picture] 2026-11-30"
              "&R&P / &N");
    const std::string workbook = XlsxCells::part(book, "xl/workbook.xml").value_or("");
    EXPECT_NE(workbook.find(R"(<definedName name="_xlnm.Print_Titles" localSheetId="0">)"
                            "Inputs!$1:$2</definedName>"),
              std::string::npos)
        << workbook;

    // Nothing set, nothing written: such a sheet prints as it did before.
    const std::string plain = sheetXml(book, 2);
    ASSERT_FALSE(plain.empty());
    for (const char* element : {"<pageSetup", "<fitToPage", "<headerFooter"})
        EXPECT_EQ(plain.find(element), std::string::npos) << element << "\n" << plain;
    EXPECT_EQ(workbook.find("localSheetId=\"1\""), std::string::npos) << workbook;
}

struct FooterCase {
    const char* rule;
    std::string text;
    bool pageNumbers;
    // The footer's left part as written: the caller's text, escaped and cut.
    std::string left;
};

// The footer is cut to Excel's 255 characters, its codes included, at a whole character and
// never inside a doubled '&'; the page number is kept whole.
const FooterCase footerCases[] = {
    {"ShortTextIsWrittenWhole", "Ireland, catalogue 2026-11-30", false,
     "Ireland, catalogue 2026-11-30"},
    {"LongTextIsCutToTheLimit", std::string(300, 'x'), false, std::string(253, 'x')},
    {"PageNumbersKeepTheirRoom", std::string(300, 'x'), true, std::string(244, 'x')},
    {"DoubledAmpersandIsNotSplitAtTheCut", std::string(243, 'x') + "&tail", true,
     std::string(243, 'x')},
    {"MultiByteCharacterIsCutWhole", std::string(243, 'x') + "\u00e9\u00e9", true,
     std::string(243, 'x') + "\u00e9"},
    {"CharacterBeyondTheBasicPlaneCountsTwice", std::string(243, 'x') + "\U0001F600", true,
     std::string(243, 'x')},
};

class WorkbookFooter : public testing::TestWithParam<FooterCase> {};

TEST_P(WorkbookFooter, IsEscapedAndCutToExcelsLimit) {
    const FooterCase& row = GetParam();
    WorkbookContent content;
    content.sheets.push_back(wideSheet("Inputs", 1, 1));
    content.sheets.back().page.footer = row.text;
    content.sheets.back().page.pageNumbers = row.pageNumbers;
    const auto book = written(content, TestSupport::home() / (std::string(row.rule) + ".xlsx"));

    const auto footer = footerOf(sheetXml(book, 1));
    ASSERT_TRUE(footer);
    EXPECT_EQ(*footer, "&L" + row.left + (row.pageNumbers ? "&R&P / &N" : ""));
    EXPECT_LE(units(*footer), 255u);
}

INSTANTIATE_TEST_SUITE_P(Rules, WorkbookFooter, testing::ValuesIn(footerCases), NamedCase());

TEST(WorkbookPrint, RepeatedRowsBeyondTheSheetAreRefusedWithAReason) {
    WorkbookContent content;
    content.sheets.push_back(wideSheet("Inputs", 1, 1));
    content.sheets.back().page.repeatedRows = WorkbookContent::RowRange{0, 1048576};
    const auto result =
        XlsxWorkbookWriter().write(content, TestSupport::home() / "beyond" / "refused.xlsx");
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().empty());
}

// Converts each book to PDF in one start of LibreOffice, with a profile of its own in the
// test's home so that parallel runs share nothing.
bool printed(const std::vector<fs::path>& books, const fs::path& out) {
    return LibreOffice::print(books, out, TestSupport::home() / "libreoffice-print");
}

// What a committee prints: a sheet wider than a portrait page comes out as one landscape page
// holding every label and value, and a long one as pages one page wide, each headed by the
// repeated rows and carrying the footer with its page number.
TEST(WorkbookPrint, EachSheetPrintsOnePageWide) {
    if (CommandOutput::of("command -v soffice && command -v pdfinfo") == std::nullopt)
        GTEST_SKIP() << "LibreOffice (soffice) or poppler is not installed";
    constexpr int columns = 8;
    constexpr int longRows = 120;
    WorkbookContent content;
    content.sheets.push_back(wideSheet("Inputs", columns, 12));
    content.sheets.back().page = committeePage("Ireland, catalogue 2026-11-30");
    content.sheets.push_back(wideSheet("Model", columns, longRows));
    content.sheets.back().page = committeePage("Ireland, Model");
    WorkbookContent unset = content;
    for (auto& sheet : unset.sheets)
        sheet.page = {};
    const fs::path in = TestSupport::home() / "print";
    const fs::path out = TestSupport::home() / "printed";
    const auto set = written(content, in / "committee.xlsx");
    const auto before = written(unset, in / "unset.xlsx");
    ASSERT_TRUE(printed({set, before}, out));

    // Without a page set-up the wide sheet's values run onto pages of their own.
    const fs::path unsetPdf = out / "unset.pdf";
    ASSERT_GT(PdfPages::count(unsetPdf), 0);
    EXPECT_EQ(PdfPages::text(unsetPdf, 1).find("Heading" + std::to_string(columns)),
              std::string::npos);

    const fs::path pdf = out / "committee.pdf";
    const int pages = PdfPages::count(pdf);
    ASSERT_GE(pages, 3);
    const std::string first = PdfPages::text(pdf, 1);
    EXPECT_NE(first.find("Ireland, catalogue 2026-11-30"), std::string::npos) << first;
    EXPECT_TRUE(PdfPages::showsPageNumber(first, 1, pages)) << first;
    for (int row = 2; row < 14; ++row) {
        EXPECT_NE(first.find("Label" + std::to_string(row)), std::string::npos) << row;
        EXPECT_TRUE(hasWord(first, std::to_string(row * 1000 + columns))) << row;
    }
    int modelRowsSeen = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const auto [width, height] = PdfPages::size(pdf, page);
        // A4 landscape, in points.
        EXPECT_NEAR(width, 842, 1);
        EXPECT_NEAR(height, 595, 1);
        if (page == 1) continue;
        const std::string text = PdfPages::text(pdf, page);
        EXPECT_NE(text.find("Model title"), std::string::npos) << text;
        EXPECT_NE(text.find("Heading" + std::to_string(columns)), std::string::npos) << text;
        EXPECT_NE(text.find("Ireland, Model"), std::string::npos) << text;
        EXPECT_TRUE(PdfPages::showsPageNumber(text, page, pages)) << text;
        for (int row = 2; row < longRows + 2; ++row) {
            if (hasWord(text, std::to_string(row * 1000 + columns))) ++modelRowsSeen;
        }
    }
    EXPECT_EQ(modelRowsSeen, longRows);
}

}  // namespace
