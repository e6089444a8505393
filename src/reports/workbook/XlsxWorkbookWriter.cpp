#include "reports/workbook/XlsxWorkbookWriter.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// The length Excel gives a header or footer: UTF-16 units, which libxlsxwriter's count of
// characters never exceeds.
std::size_t footerUnits(std::string_view text) {
    std::size_t units = 0;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value & 0xC0) != 0x80) units += value >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// `text` as footer text that reads as given: each '&' doubled, so that no code (page number,
// font, picture) can be written in it. libxlsxwriter counts "&G" and "&[" as picture places
// even after a doubled '&', refuses the footer and may then free it twice, so a word joiner
// (invisible) keeps them apart. Cut, whole characters only, to `units`.
std::string footerText(std::string_view text, std::size_t units) {
    static constexpr std::string_view wordJoiner = "\xE2\x81\xA0";
    std::string out;
    std::size_t used = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        std::string piece(text.substr(at, length));
        if (piece == "&") {
            piece = "&&";
            if (at + 1 < text.size() && (text[at + 1] == 'G' || text[at + 1] == '['))
                piece += wordJoiner;
        }
        used += footerUnits(piece);
        if (used > units) break;
        out += piece;
        at += length;
    }
    return out;
}

// The footer's codes: the caller's text on the left, the page number and count on the right.
std::string footerOf(const WorkbookContent::PageSetup& page) {
    static constexpr std::string_view left = "&L";
    static constexpr std::string_view pageNumbers = "&R&P / &N";
    std::string footer;
    if (page.pageNumbers) footer = pageNumbers;
    if (!page.footer.empty()) {
        const std::size_t room = LXW_HEADER_FOOTER_MAX - left.size() - footer.size();
        footer.insert(0, std::string(left) + footerText(page.footer, room));
    }
    return footer;
}

// One worksheet's cells written, the first failure kept.
class SheetWriter final {
public:
    SheetWriter(lxw_worksheet* sheet, const std::vector<lxw_format*>& formats)
        : sheet(sheet), formats(formats) {}

    lxw_error write(const WorkbookContent::Sheet& content) {
        writePage(content.page);
        for (const auto& width : content.widths)
            keep(worksheet_set_column(sheet, width.first, width.last, width.characters, nullptr));
        for (const auto& cell : content.cells) {
            if (cell.format && *cell.format >= formats.size())
                return LXW_ERROR_PARAMETER_VALIDATION;
            lxw_format* format = cell.format ? formats[*cell.format] : nullptr;
            std::visit([&](const auto& value) { write(cell.row, cell.column, value, format); },
                       cell.value);
        }
        return failure;
    }

private:
    // Nothing is set where the content leaves the default, so such a sheet prints as before.
    void writePage(const WorkbookContent::PageSetup& page) {
        // Excel's paper numbers.
        if (page.paper == WorkbookContent::Paper::a4) worksheet_set_paper(sheet, 9);
        if (page.paper == WorkbookContent::Paper::letter) worksheet_set_paper(sheet, 1);
        if (page.landscape) worksheet_set_landscape(sheet);
        if (page.onePageWide) worksheet_fit_to_pages(sheet, 1, 0);
        if (page.repeatedRows)
            keep(worksheet_repeat_rows(sheet, page.repeatedRows->first, page.repeatedRows->last));
        if (const std::string footer = footerOf(page); !footer.empty())
            keep(worksheet_set_footer(sheet, footer.c_str()));
    }

    void write(lxw_row_t row, lxw_col_t column, const std::string& value, lxw_format* format) {
        keep(worksheet_write_string(sheet, row, column, value.c_str(), format));
    }
    void write(lxw_row_t row, lxw_col_t column, double value, lxw_format* format) {
        keep(worksheet_write_number(sheet, row, column, value, format));
    }
    void write(lxw_row_t row, lxw_col_t column, bool value, lxw_format* format) {
        keep(worksheet_write_boolean(sheet, row, column, value ? 1 : 0, format));
    }
    void write(lxw_row_t row, lxw_col_t column, const WorkbookContent::Formula& formula,
               lxw_format* format) {
        const char* expression = formula.expression.c_str();
        if (const auto* text = std::get_if<std::string>(&formula.result)) {
            keep(
                worksheet_write_formula_str(sheet, row, column, expression, format, text->c_str()));
        } else {
            keep(worksheet_write_formula_num(sheet, row, column, expression, format,
                                             std::get<double>(formula.result)));
        }
    }

    void keep(lxw_error error) {
        if (failure == LXW_NO_ERROR) failure = error;
    }

    lxw_worksheet* sheet;
    const std::vector<lxw_format*>& formats;
    lxw_error failure = LXW_NO_ERROR;
};

lxw_format* added(lxw_workbook* book, const WorkbookContent::Format& content) {
    lxw_format* format = workbook_add_format(book);
    if (!format) return nullptr;
    if (!content.numberFormat.empty()) format_set_num_format(format, content.numberFormat.c_str());
    if (content.bold) format_set_bold(format);
    if (content.italic) format_set_italic(format);
    if (content.fill) format_set_bg_color(format, *content.fill);
    if (content.border) {
        format_set_border(format, LXW_BORDER_THIN);
        format_set_border_color(format, *content.border);
    }
    if (content.unlocked) format_set_unlocked(format);
    return format;
}

lxw_error written(lxw_workbook* book, const WorkbookContent& content) {
    std::vector<lxw_format*> formats;
    for (const auto& format : content.formats) {
        formats.push_back(added(book, format));
        if (!formats.back()) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    for (const auto& sheet : content.sheets) {
        // Checked first (against the sheets added so far too): adding a refused name only
        // says that nothing was added.
        const lxw_error refused = workbook_validate_sheet_name(book, sheet.name.c_str());
        if (refused != LXW_NO_ERROR) return refused;
        lxw_worksheet* worksheet = workbook_add_worksheet(book, sheet.name.c_str());
        if (!worksheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
        const lxw_error failure = SheetWriter(worksheet, formats).write(sheet);
        if (failure != LXW_NO_ERROR) return failure;
    }
    return LXW_NO_ERROR;
}

// libxlsxwriter prints its numbers with printf, in the process locale: under a German or
// French desktop 0.5 went into the file as "0,5", which no spreadsheet reads as a number.
// The C locale for this thread alone, while the workbook is written.
class CNumbers final {
public:
    CNumbers() : c(newlocale(LC_NUMERIC_MASK, "C", nullptr)), before(c ? uselocale(c) : nullptr) {}
    ~CNumbers() {
        if (!c) return;
        uselocale(before);
        freelocale(c);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

    bool set() const { return c != nullptr; }

private:
    locale_t c;
    locale_t before;
};

}  // namespace

Result<void, std::string> XlsxWorkbookWriter::write(const WorkbookContent& content,
                                                    const std::filesystem::path& file) {
    const CNumbers numbers;
    if (!numbers.set()) return std::string("the C locale for its numbers could not be had");
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book) return std::string("the workbook could not be started");
    const lxw_error failure = written(book, content);
    // Closing frees the workbook whether or not it was written.
    const lxw_error closed = workbook_close(book);
    if (failure != LXW_NO_ERROR) return std::string(lxw_strerror(failure));
    if (closed != LXW_NO_ERROR) return std::string(lxw_strerror(closed));
    return {};
}

extern "C" WorkbookModule* velmora_workbook_module() {
    static XlsxWorkbookWriter writer;
    return &writer;
}
