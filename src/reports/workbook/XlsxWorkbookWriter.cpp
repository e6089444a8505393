#include "reports/workbook/XlsxWorkbookWriter.h"

#include <xlsxwriter.h>

#include <variant>
#include <vector>

namespace {

// One worksheet's cells written, the first failure kept.
class SheetWriter final {
public:
    SheetWriter(lxw_worksheet* sheet, const std::vector<lxw_format*>& formats)
        : sheet(sheet), formats(formats) {}

    lxw_error write(const WorkbookContent::Sheet& content) {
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

}  // namespace

Result<void, std::string> XlsxWorkbookWriter::write(const WorkbookContent& content,
                                                    const std::filesystem::path& file) {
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
