#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "StandinStart.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "platform/FileLocations.h"
#include "platform/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "reports/VelmoraFileManager.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/SelectCountryTableViewCell.h"
#include "session/ui/SelectCountryViewController.h"
#include "session/ui/UserRegistrationViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/LogoutViewController.h"

// The application used from the keyboard alone and through a screen reader's eyes, end to
// end against the stand-in service: every key a user presses goes to the control that has
// the focus, and every screen's controls and results carry accessible names.

using UiTestSupport::App;

namespace {

constexpr const char* sampleAddress = "anna.berger@velmora-demo.com";

QString text(const char* code, const char* key) {
    const auto table = StringTable::forLanguage(code);
    const std::string* found = table ? table->find(key) : nullptr;
    return found ? QString::fromStdString(*found) : QString();
}

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QWidget* focused() {
    return QApplication::focusWidget();
}

// A key pressed as a user does: it goes to the control that has the focus, else to the
// active window.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused() ? focused() : QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}

void typeText(const QString& typed) {
    QTest::keyClicks(focused(), typed);
}

// Presses Tab until `target` has the focus; false when it never comes.
bool tabTo(QWidget* target) {
    for (int presses = 0; presses < 80 && focused() != target; ++presses)
        press(Qt::Key_Tab);
    return focused() == target;
}

CustomTabBarViewController* waitForLoadedTabBar(App& app) {
    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    const bool loaded = tabs && QTest::qWaitFor([tabs] { return !tabs->spinner->isAnimating(); },
                                                UiTestSupport::patienceMs);
    return loaded ? tabs : nullptr;
}

QStringList savedReports() {
    const QDir folder(QString::fromStdString(
        (FileLocations::documents() / VelmoraFileManager::folderName).string()));
    return folder.entryList({"*.pdf"}, QDir::Files);
}

// What a screen reader would miss on the widgets now shown in `root`: a control (button,
// field, or anything Tab reaches) without a name, and a label that shows an amount (the
// currency `currency` before a figure) without a name of its own: it would read "€566".
QStringList unnamed(QWidget& root, const QString& currency) {
    QStringList missing;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        // The field's own clear and search icons, read as part of the field.
        if (QByteArray(widget->metaObject()->className()) == "QLineEditIconButton") continue;
        const QString name = accessibleName(widget);
        const bool isControl = qobject_cast<QAbstractButton*>(widget) ||
                               qobject_cast<QLineEdit*>(widget) ||
                               (widget->focusPolicy() & Qt::TabFocus);
        if (isControl && name.trimmed().isEmpty()) {
            missing << QString("%1 %2 in %3")
                           .arg(widget->metaObject()->className(), widget->objectName(),
                                widget->parentWidget()->metaObject()->className());
        }
        auto* label = qobject_cast<QLabel*>(widget);
        const QRegularExpression amount(QRegularExpression::escape(currency) + "-?[0-9]");
        if (label && !currency.isEmpty() && label->text().contains(amount) &&
            (label->accessibleName().isEmpty() || name.contains(currency))) {
            missing << QString("amount label \"%1\" read as \"%2\"").arg(label->text(), name);
        }
    }
    return missing;
}

}  // namespace

// Fails with the list of what a screen reader would miss.
#define EXPECT_NAMED(missing)                                    \
    do {                                                         \
        const QStringList found = (missing);                     \
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; "))); \
    } while (false)

class DesktopUseTest final : public QObject {
    Q_OBJECT

private slots:
    void keyboardAloneFromSignInToASavedReport();
    void everyScreenNamesItsControlsAndResults();
};

void DesktopUseTest::keyboardAloneFromSignInToASavedReport() {
    QVERIFY_STANDIN(standin);
    App app;
    QVERIFY(app.shown);
    QVERIFY(QTest::qWaitForWindowActive(&app.window, UiTestSupport::patienceMs));

    // Sign-in: the address field has the focus; Return signs in.
    auto* login = app.waitForTop<LoginViewController>();
    QVERIFY(login);
    QCOMPARE(focused(), login->emailTextField);
    typeText(sampleAddress);
    press(Qt::Key_Return);

    // Countries: Tab reaches France, Return marks it, Tab goes on to Done.
    auto* countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    QTRY_COMPARE(countries->tableView->numberOfRows(), 4);
    QVERIFY(tabTo(countries->searchTextField));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), countries->cell(0)->markButton);  // France, after the search
    press(Qt::Key_Return);
    QVERIFY(countries->doneButton->isEnabled());
    QVERIFY(tabTo(countries->doneButton));
    press(Qt::Key_Return);

    // Home: the card is reached by Tab and opened by Return; so is the calculator.
    auto* tabs = waitForLoadedTabBar(app);
    QVERIFY(tabs);
    QWidget* card = tabs->homeViewController->homeTableView->cellForRow(0);
    QVERIFY(tabTo(card));
    press(Qt::Key_Return);
    FlexibleUreteroscopyViewController* products =
        tabs->homeViewController->flexibleUreteroscopyViewController;
    QVERIFY(products->isVisible());
    // Tab stays on the product selection, never on the card it covers.
    for (int presses = 0; presses < 12; ++presses) {
        press(Qt::Key_Tab);
        QVERIFY(focused() != card);
    }
    QVERIFY(tabTo(products->flexibleButton1));
    press(Qt::Key_Return);

    // The calculator: the fields in order, Tab to the switch, Space turns it on,
    // Ctrl+Return calculates.
    auto* calculator = app.waitForTop<CalculatorViewController>();
    QVERIFY(calculator);
    QVERIFY(tabTo(calculator->currentDigitalQNTextField));
    for (const char* typed : {"40", "30", "10", "10", "10"}) {
        typeText(typed);
        press(Qt::Key_Return);
    }
    QCOMPARE(focused(), calculator->currentNoOfcasesTextField);
    typeText("20");
    press(Qt::Key_Tab);
    QCOMPARE(focused(), calculator->currentServiceContractSwitch);
    press(Qt::Key_Space);
    QVERIFY(calculator->currentServiceContractSwitch->isChecked());
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);
    press(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(shown.wait(UiTestSupport::patienceMs));
    QCOMPARE(calculator->currentAvgCPPLabel->text(), QString("€566"));
    // French, as the country chose: "Actuel, coût par intervention : 566 euros".
    QCOMPARE(accessibleName(calculator->currentAvgCPPLabel),
             text("fr", "Accessibility.Scenario.Current")
                 .arg(text("fr", "Accessibility.Result.CPP"), "566 euros"));

    // Ctrl+S opens the save dialog with the focus in its first field; Tab goes to the
    // second and Return saves.
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    press(Qt::Key_S, Qt::ControlModifier);
    AlertController* alert = nullptr;
    QTRY_VERIFY((alert = app.window.findChild<AlertController*>()) && alert->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), alert, UiTestSupport::patienceMs);
    QCOMPARE(focused(), alert->textFields().at(0));
    typeText("Keyboard");
    press(Qt::Key_Tab);
    QCOMPARE(focused(), alert->textFields().at(1));
    typeText("Walk");
    press(Qt::Key_Return);
    QVERIFY(saved.count() == 1 || saved.wait(UiTestSupport::patienceMs));
    QCOMPARE(savedReports().size(), 1);
    QVERIFY(savedReports().first().startsWith("Keyboard_Walk_"));

    // Escape leaves the calculator, then the product selection.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &app.window, UiTestSupport::patienceMs);
    press(Qt::Key_Escape);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    QVERIFY(products->isVisible());
    press(Qt::Key_Escape);
    QVERIFY(!products->isVisible());
}

void DesktopUseTest::everyScreenNamesItsControlsAndResults() {
    QVERIFY_STANDIN(standin);
    App app;
    QVERIFY(app.shown);
    QVERIFY(QTest::qWaitForWindowActive(&app.window, UiTestSupport::patienceMs));
    const auto check = [&app](const QString& currency = QString()) {
        return unnamed(app.window, currency);
    };

    auto* login = app.waitForTop<LoginViewController>();
    QVERIFY(login);
    EXPECT_NAMED(check());
    QCOMPARE(accessibleName(login->doNotHaveAccountLabel), login->doNotHaveAccountLabel->text());

    // Registration, reached from the link by Tab and Return; Escape comes back.
    QVERIFY(tabTo(login->doNotHaveAccountLabel));
    press(Qt::Key_Return);
    QVERIFY(app.waitForTop<UserRegistrationViewController>());
    EXPECT_NAMED(check());
    press(Qt::Key_Escape);
    QCOMPARE(app.waitForTop<LoginViewController>(), login);

    login->emailTextField->setFocus();
    QTest::keyClicks(login->emailTextField, sampleAddress);
    press(Qt::Key_Return);
    auto* countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    QTRY_COMPARE(countries->tableView->numberOfRows(), 4);
    EXPECT_NAMED(check());
    QCOMPARE(accessibleName(countries->cell(0)->markButton), QString("France"));
    UiTestSupport::tap(*countries->cell(0)->markButton);
    UiTestSupport::tap(*countries->doneButton);

    auto* tabs = waitForLoadedTabBar(app);
    QVERIFY(tabs);
    EXPECT_NAMED(check());
    UiTestSupport::tap(*tabs->homeViewController->userProfileButton);
    QVERIFY(app.waitForTop<LogoutViewController>());
    EXPECT_NAMED(check());
    press(Qt::Key_Escape);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);

    QTest::mouseClick(tabs->homeViewController->homeTableView->cellForRow(0), Qt::LeftButton,
                      Qt::NoModifier, QPoint(30, 30));
    FlexibleUreteroscopyViewController* products =
        tabs->homeViewController->flexibleUreteroscopyViewController;
    QTRY_VERIFY(products->isVisible());
    EXPECT_NAMED(check());

    // The calculator with both scenarios calculated: every result is named in words.
    UiTestSupport::tap(*products->flexibleButton1);
    auto* calculator = app.waitForTop<CalculatorViewController>();
    QVERIFY(calculator);
    EXPECT_NAMED(check("€"));
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);
    CalculatorScreens::typeCurrentExample(*calculator);
    UiTestSupport::tap(*calculator->currentCalculateButton);
    QVERIFY(shown.wait(UiTestSupport::patienceMs));
    EXPECT_NAMED(check("€"));
    UiTestSupport::tap(*calculator->detailsButton);
    EXPECT_NAMED(check("€"));
    for (QLabel* result : calculator->resultLabels(CalculationTab::current)) {
        QVERIFY(!accessibleName(result).contains("€"));
        QVERIFY(accessibleName(result).contains(" euros"));
        QVERIFY(!result->accessibleDescription().isEmpty());
    }

    UiTestSupport::tap(*calculator->shareButton);
    AlertController* alert = nullptr;
    QTRY_VERIFY((alert = app.window.findChild<AlertController*>()) && alert->isVisible());
    EXPECT_NAMED(unnamed(*alert, "€"));
    alert->textFields().at(0)->setText("Named");
    alert->textFields().at(1)->setText("Report");
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    UiTestSupport::tap(*alert->button(text("fr", "PDF.Alert.Save")));
    QVERIFY(saved.count() == 1 || saved.wait(UiTestSupport::patienceMs));

    UiTestSupport::tap(*calculator->editPriceButton);
    QVERIFY(app.waitForTop<EditPriceViewController>());
    EXPECT_NAMED(check("€"));
    press(Qt::Key_Escape);
    QCOMPARE(app.waitForTop<CalculatorViewController>(), calculator);
    press(Qt::Key_Escape);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);

    // The history with the saved report, and its preview.
    UiTestSupport::tap(*tabs->pdfHistoryButton);
    auto* history = qobject_cast<PDFHistoryViewController*>(tabs->pdfHistoryViewController.data());
    QVERIFY(history);
    QTRY_COMPARE(history->tableView->numberOfRows(), 1);
    EXPECT_NAMED(check());
    QTest::mouseClick(history->tableView->cellForRow(0), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 20));
    auto* preview = app.waitForTop<PDFPreviewViewController>();
    QVERIFY(preview);
    QVERIFY(pagesShownAfterCheck(*preview));
    EXPECT_NAMED(check());
    press(Qt::Key_Escape);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
}

VELMORA_UI_TEST_MAIN(DesktopUseTest)
#include "DesktopUseTest.moc"
