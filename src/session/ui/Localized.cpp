#include "session/ui/Localized.h"

#include "session/LocalizationSystem.h"

BaseViewController::Texts localizedTexts(const LocalizationSystem& localization) {
    return [&localization](const std::string& key) {
        return QString::fromStdString(localization.localizedString(key));
    };
}
