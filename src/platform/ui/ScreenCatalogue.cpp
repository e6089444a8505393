#include "platform/ui/ScreenCatalogue.h"

#include "platform/Log.h"

void ScreenCatalogue::add(const QString& identifier, Factory factory) {
    factories[identifier] = std::move(factory);
}

bool ScreenCatalogue::contains(const QString& identifier) const {
    return factories.count(identifier) > 0;
}

BaseViewController* ScreenCatalogue::instantiateViewController(const QString& identifier) const {
    const auto found = factories.find(identifier);
    if (found == factories.end()) {
        Log::write("Screens: " + catalogueName.toStdString() + " has no screen " +
                   identifier.toStdString());
        return nullptr;
    }
    BaseViewController* screen = found->second(*this);
    // A screen of a module that cannot be loaded (logged there).
    if (!screen) return nullptr;
    screen->setObjectName(identifier);
    screen->setTexts(lookUp);
    return screen;
}
