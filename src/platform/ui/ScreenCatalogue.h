#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>
#include <map>
#include <type_traits>

#include "platform/ui/BaseViewController.h"

// A catalogue of screens created by identifier, the identifier being the screen's type
// name ("LoginViewController"). Whoever assembles the application registers its screens;
// callers ask for them by type. Main thread only.
class ScreenCatalogue final {
public:
    // A screen that embeds screens of its own is made with the catalogue, to take them from.
    using Factory = std::function<BaseViewController*(const ScreenCatalogue&)>;

    // Every screen made is given `texts` as its string table.
    ScreenCatalogue(QString name, TextLookup texts)
        : catalogueName(std::move(name)), lookUp(std::move(texts)) {}

    const QString& name() const { return catalogueName; }
    const TextLookup& texts() const { return lookUp; }

    template <class Screen>
    void registerScreen() {
        add(Screen::staticMetaObject.className(),
            [](const ScreenCatalogue& catalogue) -> BaseViewController* {
                if constexpr (std::is_constructible_v<Screen, const ScreenCatalogue&>) {
                    return new Screen(catalogue);
                } else {
                    return new Screen;
                }
            });
    }
    void add(const QString& identifier, Factory factory);
    bool contains(const QString& identifier) const;

    // A new screen, or nothing (logged) when the catalogue has no such identifier.
    BaseViewController* instantiateViewController(const QString& identifier) const;
    template <class Screen>
    Screen* instantiate() const {
        return qobject_cast<Screen*>(
            instantiateViewController(Screen::staticMetaObject.className()));
    }

private:
    QString catalogueName;
    TextLookup lookUp;
    std::map<QString, Factory> factories;
};
