#include "reports/workbook/XlsxWorkbookWriter.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Utf8.h"

namespace {

// Whether XML 1.0 lets `codePoint` stand in a document; a carriage return, which a reader
// turns into a line feed, counts as one it does not.
bool allowedInXml(char32_t codePoint) {
    return codePoint == '\t' || codePoint == '\n' || (codePoint >= 0x20 && codePoint < 0xFFFE) ||
           codePoint >= 0x10000;
}

// Whether `text` at `at` reads as an escape "_xHHHH_", which a spreadsheet turns into the
// character it names.
bool looksEscaped(std::string_view text, std::size_t at) {
    if (text.size() - at < 7 || text.compare(at, 2, "_x") != 0 || text[at + 6] != '_') return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string escapeOf(unsigned value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escape = "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        escape += hex[(value >> shift) & 0xF];
    return escape + "_";
}

// How a part of the file takes a character that XML does not allow.
enum class Unwritable {
    escaped,   // as OOXML's "_xHHHH_" (cells and the text a formula gave), read back as it was
    replaced,  // as U+FFFD (sheet names, footers, formulas and formats, which take no escape)
};

// `text` as libxlsxwriter may write it into an XML part whatever it holds: each character
// XML 1.0 does not allow (a control but tab and line feed, U+FFFE, U+FFFF) and each byte
// that is no UTF-8 character (a lone surrogate among them) escaped or replaced. An escape
// that the text itself spells ("_x0041_") has its "_" escaped too, so that it reads back as
// spelt.
std::string xmlText(std::string_view text, Unwritable unwritable) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [length, codePoint] = Utf8::at(text, at);
        const bool escaped = unwritable == Unwritable::escaped;
        if (length == 0 || !allowedInXml(codePoint)) {
            if (escaped && length != 0) {
                out += escapeOf(unsigned(codePoint));
            } else {
                out += replacement;
            }
            at += length == 0 ? 1 : length;
            continue;
        }
        if (escaped && looksEscaped(text, at)) {
            out += escapeOf('_');
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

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
        footer.insert(
            0, std::string(left) + footerText(xmlText(page.footer, Unwritable::replaced), room));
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
        for (const auto& height : content.heights)
            keep(worksheet_set_row(sheet, height.row, height.points, nullptr));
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
        keep(worksheet_write_string(sheet, row, column, xmlText(value, Unwritable::escaped).c_str(),
                                    format));
    }
    void write(lxw_row_t row, lxw_col_t column, double value, lxw_format* format) {
        keep(worksheet_write_number(sheet, row, column, value, format));
    }
    void write(lxw_row_t row, lxw_col_t column, bool value, lxw_format* format) {
        keep(worksheet_write_boolean(sheet, row, column, value ? 1 : 0, format));
    }
    void write(lxw_row_t row, lxw_col_t column, const WorkbookContent::Formula& formula,
               lxw_format* format) {
        const std::string expression = xmlText(formula.expression, Unwritable::replaced);
        if (const auto* text = std::get_if<std::string>(&formula.result)) {
            keep(worksheet_write_formula_str(sheet, row, column, expression.c_str(), format,
                                             xmlText(*text, Unwritable::escaped).c_str()));
        } else {
            keep(worksheet_write_formula_num(sheet, row, column, expression.c_str(), format,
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
    if (!content.numberFormat.empty())
        format_set_num_format(format, xmlText(content.numberFormat, Unwritable::replaced).c_str());
    if (content.bold) format_set_bold(format);
    if (content.italic) format_set_italic(format);
    if (content.wrap) {
        format_set_text_wrap(format);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    }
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
        const std::string name = xmlText(sheet.name, Unwritable::replaced);
        // Checked first (against the sheets added so far too): adding a refused name only
        // says that nothing was added.
        const lxw_error refused = workbook_validate_sheet_name(book, name.c_str());
        if (refused != LXW_NO_ERROR) return refused;
        lxw_worksheet* worksheet = workbook_add_worksheet(book, name.c_str());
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
