#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A workbook as plain data: its cell formats and its sheets, each sheet's column widths and
// cells. What goes in each cell is decided here, by whoever builds it (ComparisonWorkbook);
// the workbook module only turns it into an .xlsx file (WorkbookModule).
struct WorkbookContent final {
    using Row = std::uint32_t;
    using Column = std::uint16_t;
    // An index into `formats`.
    using FormatIndex = std::size_t;

    struct Format final {
        std::string numberFormat;  // empty: the general format
        bool bold = false;
        bool italic = false;
        // Long text breaks into lines within its column (the row grows), so that a printed
        // sheet is as wide as its columns, not as its longest text.
        bool wrap = false;
        // Colours as 0xRRGGBB; a border is thin, all round.
        std::optional<std::uint32_t> fill;
        std::optional<std::uint32_t> border;
        // Left free for a reader to change when the sheet is protected.
        bool unlocked = false;
    };

    // A formula with the result it gives, stored so that a viewer that does not recalculate
    // still shows the figure.
    struct Formula final {
        std::string expression;
        std::variant<double, std::string> result;
    };

    struct Cell final {
        Row row = 0;
        Column column = 0;
        std::variant<std::string, double, bool, Formula> value;
        std::optional<FormatIndex> format;
    };

    struct ColumnWidth final {
        Column first = 0;
        Column last = 0;
        double characters = 0;
    };

    // A row's height, where its wrapped text needs more than one line: a reader such as
    // LibreOffice keeps the stored height rather than fitting the row to its text.
    struct RowHeight final {
        Row row = 0;
        double points = 0;
    };

    struct RowRange final {
        Row first = 0;
        Row last = 0;
    };

    // A sheet that sets any of its page set-up and names no paper is read as printed on
    // Letter (the file format's default), not on the printer's paper.
    enum class Paper { unnamed, a4, letter };

    // How a sheet prints. The defaults leave it to the printer's own set-up.
    struct PageSetup final {
        Paper paper = Paper::unnamed;
        bool landscape = false;
        // One page wide, as many pages tall as it takes.
        bool onePageWide = false;
        // Printed at the top of every page.
        std::optional<RowRange> repeatedRows;
        // Printed at the left of each page's foot, as given: no header and footer codes are
        // read in it. Cut to fit the footer's limit.
        std::string footer;
        // "page / pages" at the right of each page's foot.
        bool pageNumbers = false;
    };

    struct Sheet final {
        Sheet() = default;
        // A sheet is listed as {name, widths, cells}, its page set-up left to be set apart.
        Sheet(std::string name, std::vector<ColumnWidth> widths, std::vector<Cell> cells)
            : name(std::move(name)), widths(std::move(widths)), cells(std::move(cells)) {}

        std::string name;
        std::vector<ColumnWidth> widths;
        std::vector<Cell> cells;
        std::vector<RowHeight> heights;
        PageSetup page;
    };

    std::vector<Format> formats;
    std::vector<Sheet> sheets;
};
