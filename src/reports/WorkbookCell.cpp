#include "reports/WorkbookCell.h"

std::string WorkbookCell::column(WorkbookContent::Column column) {
    return std::string(1, static_cast<char>('A' + column));
}

std::string WorkbookCell::name(WorkbookContent::Row row, WorkbookContent::Column column) {
    return WorkbookCell::column(column) + std::to_string(row + 1);
}

std::string WorkbookCell::quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
