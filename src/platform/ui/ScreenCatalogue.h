#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>
#include <map>

class BaseViewController;

// A catalogue of screens created by identifier, the identifier being the screen's type
// name ("LoginViewController"). Whoever assembles the application registers its screens;
// callers ask for them by type. Main thread only.
class ScreenCatalogue final {
public:
    using Factory = std::function<BaseViewController*()>;

    explicit ScreenCatalogue(QString name) : catalogueName(std::move(name)) {}

    const QString& name() const { return catalogueName; }

    template <class Screen>
    void registerScreen() {
        add(Screen::staticMetaObject.className(), [] { return new Screen; });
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
    std::map<QString, Factory> factories;
};
