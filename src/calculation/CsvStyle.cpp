#include "calculation/CsvStyle.h"

#include <string>

#include "platform/NumberWriter.h"

CsvStyle CsvStyle::forLanguage(std::string_view languageCode) {
    // A spreadsheet that reads "," as the decimal mark splits its CSV at ";".
    if (NumberWriter(std::string(languageCode)).decimalMark() == ",") return {';', ','};
    return {};
}
