#pragma once

#include <string_view>

// How a spreadsheet reads a CSV file: the character between cells and the decimal mark.
struct CsvStyle {
    char separator = ',';
    char decimalMark = '.';

    // German, French and Spanish spreadsheets split a CSV at ";" and read "," as the
    // decimal mark; any other language gets the plain style.
    static CsvStyle forLanguage(std::string_view languageCode);

    bool operator==(const CsvStyle&) const = default;
};
