#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The cells of one sheet of an .xlsx file as the file stores them, read with
// tests/scripts/xlsx_cells.py: the formula of a cell, and its value (the stored result of a
// formula), texts resolved. A workbook that cannot be read gives no sheet.
struct XlsxCells {
    struct Cell {
        std::string type;  // "n" a number, "str" a formula's text, "s" a text, "b" a boolean
        std::optional<std::string> formula;
        std::optional<std::string> value;
    };

    std::string sheetName;
    std::map<std::string, Cell> cells;

    static std::optional<XlsxCells> read(const std::filesystem::path& book, int sheet);
    // A copy of `book` in `copy` whose number cell `cell` on `sheet` holds `number`; the
    // stored results of its formulas stay as they were. Says whether it could.
    static bool withNumber(const std::filesystem::path& book, int sheet, const std::string& cell,
                           double number, const std::filesystem::path& copy);

    // The number formats of the workbook's styles; nothing when the styles cannot be read
    // (no well-formed XML).
    static std::optional<std::vector<std::string>> numberFormats(const std::filesystem::path& book);
    // Each XML part of the file's zip that is no well-formed XML, with the parser's reason
    // ("xl/worksheets/sheet1.xml: not well-formed (invalid token): line 2, column 90"); nothing
    // when the file is no zip.
    static std::optional<std::vector<std::string>> malformedParts(
        const std::filesystem::path& book);
    // The text of one part of the file's zip ("xl/workbook.xml"); nothing when it has none.
    static std::optional<std::string> part(const std::filesystem::path& book,
                                           const std::string& name);

    const Cell* at(const std::string& reference) const;
    // The cell's value read as a number; nothing for an absent cell or a text.
    std::optional<double> number(const std::string& reference) const;
};
