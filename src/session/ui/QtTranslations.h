#pragma once

#include <memory>
#include <string>

class LocalizationSystem;
class QTranslator;

// Qt's own texts (its file dialog's labels and buttons, its message boxes and the context
// menus of text fields) in the app's language: the system's translations of Qt
// ("qtbase_de.qm" and so on in Qt's translations folder), installed for the language in use
// and switched whenever the app's language changes. English is Qt's own; a language
// without a translation falls back to it. Main thread only.
class QtTranslations final {
public:
    // Follows `localization` from now on, starting with the language in use. `localization`
    // outlives this.
    explicit QtTranslations(LocalizationSystem& localization);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The language whose Qt texts are installed; empty while Qt speaks its own English.
    const std::string& installedLanguage() const { return installed; }

private:
    void use(const std::string& languageCode);

    LocalizationSystem& localization;
    std::unique_ptr<QTranslator> translator;
    std::string installed;
};
