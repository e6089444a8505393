#pragma once

#include <QPixmap>
#include <QSize>
#include <string>

#include "calculation/CalculationTab.h"

// The pictures of the calculator's two tab buttons, each with its word in the language in
// use: "current_<code>_selected", "current_<code>_notSelected", "future_<code>_selected"
// and "future_<code>_notSelected". A language without its own pictures shows the "en"
// ones. Main thread only.
class CalculationTabImage final {
public:
    static constexpr const char* fallbackLanguage = "en";

    // The name of the image in the catalogue (ImageCatalogue).
    static std::string name(CalculationTab tab, bool selected, const std::string& languageCode);
    static QPixmap pixmap(CalculationTab tab, bool selected, const std::string& languageCode,
                          QSize size);
};
