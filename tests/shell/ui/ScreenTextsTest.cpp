#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ScreenCatalogue.h"
#include "session/LocalizationSystem.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/MainScreenCatalogue.h"
#include "shell/ui/WebCalculatorUnavailableViewController.h"

// Screens show the texts of the string table they were made with, the screens they embed
// too, whatever other tables the process holds.

namespace {

// A string table of its own over user defaults of its own that list `code` first, and the
// screens made with it.
struct Language {
    QTemporaryDir folder;
    UserDefaults defaults{(folder.path() + "/defaults.json").toStdString()};
    std::unique_ptr<LocalizationSystem> localization;
    std::unique_ptr<ScreenCatalogue> screens;

    explicit Language(const std::string& code) {
        defaults.setStringArray(LocalizationSystem::appleLanguagesKey, {code});
        localization = std::make_unique<LocalizationSystem>(defaults);
        screens =
            std::make_unique<ScreenCatalogue>(MainScreenCatalogue::make(localization->lookup()));
    }

    QString text(const std::string& key) const {
        return QString::fromStdString(localization->localizedString(key));
    }
};

// What the home screen and the product selection it embeds show.
struct Shown {
    QString homeTitle;
    QString productTitle;
};

Shown shownBy(HomeViewController& home) {
    home.beginAppearance();
    FlexibleUreteroscopyViewController* products = home.flexibleUreteroscopyViewController;
    products->beginAppearance();
    return {home.screenTitalLabel->text(), products->selectProductLabel->text()};
}

}  // namespace

class ScreenTextsTest final : public QObject {
    Q_OBJECT

private slots:
    void screensOfTwoTablesInOneProcessShowEachTheirOwnLanguage();
    void aScreenMadeOutsideTheCatalogueShowsTheTextsGivenBeforeItLoads();
};

void ScreenTextsTest::screensOfTwoTablesInOneProcessShowEachTheirOwnLanguage() {
    Language german("de");
    Language english("en");
    QVERIFY(german.localization->languageCode() == "de");
    QVERIFY(english.localization->languageCode() == "en");
    // Made one after the other and both alive, each from its own catalogue.
    std::unique_ptr<HomeViewController> germanHome(
        german.screens->instantiate<HomeViewController>());
    std::unique_ptr<HomeViewController> englishHome(
        english.screens->instantiate<HomeViewController>());
    QVERIFY(germanHome && englishHome);

    const Shown inGerman = shownBy(*germanHome);
    const Shown inEnglish = shownBy(*englishHome);
    QCOMPARE(inGerman.homeTitle, german.text("Home.Screen.Title"));
    QCOMPARE(inGerman.productTitle, german.text("Product.Select"));
    QCOMPARE(inEnglish.homeTitle, english.text("Home.Screen.Title"));
    QCOMPARE(inEnglish.productTitle, english.text("Product.Select"));
    // The two tables do differ on these keys, and neither shows a bare key.
    QVERIFY(inGerman.homeTitle != inEnglish.homeTitle);
    QVERIFY(inGerman.productTitle != inEnglish.productTitle);
    QVERIFY(inEnglish.homeTitle != "Home.Screen.Title");

    // A language switched later reaches the screens of that table only.
    german.localization->setLanguage("fr");
    QCOMPARE(shownBy(*germanHome).homeTitle, german.text("Home.Screen.Title"));
    QCOMPARE(shownBy(*englishHome).homeTitle, english.text("Home.Screen.Title"));
    QVERIFY(german.text("Home.Screen.Title") != english.text("Home.Screen.Title"));
}

// As the tab coordinator makes the screen that stands in for the web calculator: made
// first, given its texts next, then shown.
void ScreenTextsTest::aScreenMadeOutsideTheCatalogueShowsTheTextsGivenBeforeItLoads() {
    Language german("de");
    WebCalculatorUnavailableViewController screen;
    screen.setTexts(german.screens->texts());
    screen.loadViewIfNeeded();
    QCOMPARE(screen.messageLabel->text(),
             german.text(WebCalculatorUnavailableViewController::messageKey));
    QCOMPARE(screen.titleLabel->text(), german.text("Product.TRX.Calculator"));
    QVERIFY(screen.messageLabel->text() != WebCalculatorUnavailableViewController::messageKey);
}

VELMORA_UI_TEST_MAIN(ScreenTextsTest)
#include "ScreenTextsTest.moc"
