#pragma once

#include <string>

#include "reports/WorkbookContent.h"

// How the workbook's formulas name a cell and quote a text, for every sheet that writes them.
// No state; any thread.
class WorkbookCell final {
public:
    // "C": a column of the first 26, as the workbook's sheets use.
    static std::string column(WorkbookContent::Column column);
    // "C13": the cell at a row and column counted from 0.
    static std::string name(WorkbookContent::Row row, WorkbookContent::Column column);
    // A text inside a formula: quoted, its quotes doubled.
    static std::string quoted(const std::string& text);
};
