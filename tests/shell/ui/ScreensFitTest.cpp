#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ClippingCheck.h"
#include "StandinStart.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "catalogue/SharedDB.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/ShareMenu.h"
#include "platform/ui/TableView.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFCreator.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "session/LocalizationSystem.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/RegisterButtonTableViewCell.h"
#include "session/ui/SelectCountryTableViewCell.h"
#include "session/ui/SelectCountryViewController.h"
#include "session/ui/UserRegistrationTableViewCell.h"
#include "session/ui/UserRegistrationViewController.h"
#include "shell/AppDependencies.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/LogoutViewController.h"

// Every screen, dialog, menu and report picture of the application, in each language, in
// the phone-sized window: no text cut off, no control outside the window. The application
// is walked as a person goes through it, from sign-in to sign-out, over the stand-in; each
// language runs in a process of its own, as a run keeps some texts of its first language.

using UiTestSupport::App;
using UiTestSupport::tap;

namespace {

constexpr const char* sampleAddress = "anna.berger@velmora-demo.com";

void tapLink(LinkLabel& link) {
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier,
                      link.characterRect(link.linkStart() + 1).center());
}

// Taps `button`, waits for the screen it opens on top and checks that screen.
template <class Screen>
Screen* openAndInspect(App& app, ClippingCheck& check, QAbstractButton& button,
                       const QString& place) {
    tap(button);
    Screen* screen = app.waitForTop<Screen>();
    if (screen) check.inspect(app.window, place);
    return screen;
}

// Once a toast has risen to where it stays (or, on a machine slow enough, has already
// gone again).
bool toastAtRest(BaseViewController& screen) {
    return QTest::qWaitFor(
        [&] {
            const auto* toast = screen.findChild<QLabel*>("toast");
            return !toast || toast->y() == screen.height() - 100;
        },
        UiTestSupport::patienceMs);
}

}  // namespace

class ScreensFitTest final : public QObject {
    Q_OBJECT

private slots:
    void everyScreenFitsInFrench() { walkTheApplication("fr", 0); }
    void everyScreenFitsInGerman() { walkTheApplication("de", 1); }
    void everyScreenFitsInSpanish() { walkTheApplication("es", 2); }
    void everyScreenFitsInEnglish() { walkTheApplication("en", 3); }  // Australia

private:
    // Signs in, chooses the country of `countryRow` (whose language is `language`) and
    // goes through every screen; the offences of all of them are reported together.
    void walkTheApplication(const char* language, int countryRow);
};

void ScreensFitTest::walkTheApplication(const char* language, int countryRow) {
    QVERIFY_STANDIN(standin);
    AppDependencies::standardLocalization().setLanguage(language);
    ClippingCheck check(language);
    App app;
    QVERIFY(app.shown);
    const auto inspect = [&](const QString& place) { check.inspect(app.window, place); };

    auto* login = app.waitForTop<LoginViewController>();
    QVERIFY(login);
    inspect("sign-in");
    login->emailTextField->setFocus();
    QTest::keyClicks(login->emailTextField, "no address");
    tap(*login->signInButton);
    QTRY_VERIFY_WITH_TIMEOUT(login->errorLabel->isVisible(), UiTestSupport::patienceMs);
    inspect("sign-in, address refused");

    tapLink(*login->doNotHaveAccountLabel);
    auto* registration = app.waitForTop<UserRegistrationViewController>();
    QVERIFY(registration);
    inspect("registration");
    tapLink(*registration->buttonCell()->alreadyAccountLabel);
    QCOMPARE(app.waitForTop<LoginViewController>(), login);

    login->emailTextField->clear();
    QTest::keyClicks(login->emailTextField, sampleAddress);
    tap(*login->signInButton);
    auto* countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    tap(*countries->cell(countryRow)->markButton);
    QCOMPARE(AppDependencies::standardLocalization().languageCode(), std::string(language));
    inspect("country");
    tap(*countries->doneButton);

    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    QVERIFY(tabs);
    QTRY_VERIFY_WITH_TIMEOUT(!tabs->spinner->isAnimating(), UiTestSupport::patienceMs);
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    inspect("home");
    tap(*tabs->pdfHistoryButton);
    inspect("reports, none saved");
    tap(*tabs->homeButton);
    HomeViewController* home = tabs->homeViewController;
    QTest::mouseClick(home->homeTableView->cellForRow(0), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    FlexibleUreteroscopyViewController* products = home->flexibleUreteroscopyViewController;
    QTRY_VERIFY_WITH_TIMEOUT(products->isVisible(), UiTestSupport::patienceMs);
    inspect("product selection");

    auto* calculator = openAndInspect<CalculatorViewController>(
        app, check, *products->flexibleButton1, "calculator, current tab");
    QVERIFY(calculator);
    tap(*calculator->futureButton);
    inspect("calculator, future tab");
    tap(*calculator->currentButton);
    QVERIFY(CalculatorScreens::calculateBothExamples(*calculator));
    const std::pair<QPushButton*, const char*> panels[] = {
        {calculator->chartButton, "calculator, charts"},
        {calculator->detailsButton, "calculator, details"},
        {calculator->sensitivityButton, "calculator, sensitivity"},
    };
    for (const auto& [button, place] : panels) {
        tap(*button);
        inspect(place);
    }
    // The life-cycle view ticked on, with its fields and figures, then off again.
    tap(*calculator->lifeCycleView->enabledBox);
    inspect("calculator, life-cycle view");
    tap(*calculator->lifeCycleView->enabledBox);
    tap(*calculator->currentButton);
    inspect("calculator, current result");

    auto* prices = openAndInspect<EditPriceViewController>(app, check, *calculator->editPriceButton,
                                                           "price form");
    QVERIFY(prices);
    tap(*prices->backButton);
    QCOMPARE(app.waitForTop<CalculatorViewController>(), calculator);

    tap(*calculator->shareButton);
    AlertController* saveDialog = UiTestSupport::waitForShown<AlertController>(app.window);
    QVERIFY(saveDialog);
    check.inspect(*saveDialog, "save dialog");
    CalculatorScreens::type(*saveDialog->textFields()[0], "Ward 3");
    CalculatorScreens::type(*saveDialog->textFields()[1], "Quarterly review");
    check.inspect(*saveDialog, "save dialog, filled in");
    UiTestSupport::screenshot(*saveDialog, QString("SaveReportAlert-") + language);
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    tap(*saveDialog->button(QString::fromStdString(
        AppDependencies::standardLocalization().localizedString("PDF.Alert.Save"))));
    QVERIFY(saved.count() == 1 || saved.wait(UiTestSupport::patienceMs));
    QVERIFY(toastAtRest(*calculator));
    inspect("calculator, report saved");

    // The details picture as the report takes it: laid out off screen at the phone's width.
    ContentView details(390);
    details.configure(AppDependencies::standard().texts, {"€566", "€120", "€210", "€36", "€200"},
                      {"€410", "€150", "€160", "€0", "€100"});
    const QImage picture = PDFCreator::snapshotLaidOut(details, details.size());
    check.inspect(details, "report, details picture");
    QVERIFY(
        picture.save(UiTestSupport::screenshotPath(QString("ContentView-") + language + ".png")));

    tap(*calculator->backButton);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    auto* history = qobject_cast<PDFHistoryViewController*>(tabs->pdfHistoryViewController);
    QVERIFY(history);
    QSignalSpy reloaded(history, &PDFHistoryViewController::reloaded);
    tap(*tabs->pdfHistoryButton);
    QVERIFY(reloaded.count() > 0 || reloaded.wait(UiTestSupport::patienceMs));
    QCOMPARE(history->tableView->numberOfRows(), 1);
    inspect("reports");
    QTest::mouseClick(history->tableView->cellForRow(0), Qt::LeftButton, {}, QPoint(4, 4));
    auto* preview = app.waitForTop<PDFPreviewViewController>();
    QVERIFY(preview);
    QVERIFY(pagesShownAfterCheck(*preview));
    QTRY_VERIFY_WITH_TIMEOUT(preview->shareButton->isEnabled(), UiTestSupport::patienceMs);
    inspect("preview");
    tap(*preview->shareButton);
    QVERIFY(preview->shareMenu);
    QVERIFY(QTest::qWaitForWindowExposed(preview->shareMenu, UiTestSupport::patienceMs));
    check.inspectMenu(*preview->shareMenu, app.window, "preview, share menu");
    preview->shareMenu->close();
    tap(*preview->backButton);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);

    tap(*tabs->homeButton);
    auto* profile =
        openAndInspect<LogoutViewController>(app, check, *products->profileButton, "profile");
    QVERIFY(profile);
    tap(*profile->logoutButton);
    AlertController* signOut = UiTestSupport::waitForShown<AlertController>(app.window);
    QVERIFY(signOut);
    check.inspect(*signOut, "sign-out dialog");
    signOut->reject();

    // Every offence on a line of its own: a failure message is cut short.
    for (const QString& offence : check.offences())
        qInfo().noquote() << offence;
    QVERIFY2(check.offences().isEmpty(),
             qPrintable(QString("%1 texts cut off or controls outside the window")
                            .arg(check.offences().size())));
}

VELMORA_UI_TEST_MAIN(ScreensFitTest)
#include "ScreensFitTest.moc"
