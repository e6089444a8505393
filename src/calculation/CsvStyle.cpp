#include "calculation/CsvStyle.h"

CsvStyle CsvStyle::forLanguage(std::string_view languageCode) {
    for (const std::string_view code : {"de", "fr", "es"}) {
        if (languageCode == code) return {';', ','};
    }
    return {};
}
