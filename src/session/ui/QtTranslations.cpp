#include "session/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Log.h"
#include "session/LocalizationSystem.h"

QtTranslations::QtTranslations(LocalizationSystem& localization) : localization(localization) {
    use(localization.languageCode());
    localization.setLanguageListener([this](const std::string& code) { use(code); });
}

QtTranslations::~QtTranslations() {
    localization.setLanguageListener({});
    if (translator) QCoreApplication::removeTranslator(translator.get());
}

void QtTranslations::use(const std::string& languageCode) {
    if (languageCode == installed) return;
    if (translator) QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    installed.clear();
    // Qt's source texts are English, Australia's included.
    if (languageCode == "en" || languageCode == "au") return;
    auto loaded = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!loaded->load(QLocale(QString::fromStdString(languageCode)), "qtbase", "_", folder)) {
        Log::write("QtTranslations: no Qt translation for \"" + languageCode + "\" in " +
                   folder.toStdString() + ", Qt's own texts stay English");
        return;
    }
    QCoreApplication::installTranslator(loaded.get());
    translator = std::move(loaded);
    installed = languageCode;
}
