#pragma once

#include <string_view>

// How a spreadsheet reads a CSV file: the character between cells and the decimal mark.
struct CsvStyle {
    char separator = ',';
    char decimalMark = '.';

    // The language's decimal mark as the number writer has it; a language whose mark is ","
    // (German, French, Spanish) gets ";" between cells, any other the plain style.
    static CsvStyle forLanguage(std::string_view languageCode);

    bool operator==(const CsvStyle&) const = default;
};
