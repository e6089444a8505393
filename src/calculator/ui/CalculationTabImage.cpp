#include "calculator/ui/CalculationTabImage.h"

#include "platform/ui/ImageCatalogue.h"

namespace {

std::string imageName(CalculationTab tab, bool selected, const std::string& languageCode) {
    return std::string(tab == CalculationTab::current ? "current_" : "future_") + languageCode +
           (selected ? "_selected" : "_notSelected");
}

}  // namespace

std::string CalculationTabImage::name(CalculationTab tab, bool selected,
                                      const std::string& languageCode) {
    const std::string own = imageName(tab, selected, languageCode);
    return ImageCatalogue::contains(own) ? own : imageName(tab, selected, fallbackLanguage);
}

QPixmap CalculationTabImage::pixmap(CalculationTab tab, bool selected,
                                    const std::string& languageCode, QSize size) {
    return ImageCatalogue::pixmap(name(tab, selected, languageCode), size);
}
