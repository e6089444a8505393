#include "session/ui/Localized.h"

#include "session/LocalizationSystem.h"

QString localized(const std::string& key) {
    return QString::fromStdString(LocalizationSystem::shared().localizedString(key));
}
