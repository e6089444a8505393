#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "StandinProcess.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "calculator/ui/charts/ChartMainView.h"
#include "catalogue/SharedDB.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "service/Service.h"
#include "session/CatalogueDownload.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"
#include "shell/ui/TabCoordinator.h"

// What the calculator screen tests share: the stand-in's catalogue in the real store, the
// calculator opened by the real tab coordinator, and typing as a user does.
namespace CalculatorScreens {

// France, with "€" before every amount; the texts stay in the language in use.
inline void chooseFrance() {
    UserSelectedCountry(UserDefaults::standard()).setSelectedCountry("France");
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"France", true, true, "fr", "€"});
}

// France's catalogue from the stand-in, written into the store as the country screen's
// Done leaves it. False when the download never ends.
inline bool downloadCatalogue(const StandinProcess& standin) {
    if (!standin.running()) return false;
    chooseFrance();
    bool finished = false;
    AppDependencies::standard().catalogueDownload()->downloadCatalogue(
        [](bool) {}, [&finished](const std::vector<EndPointRouter::Case>&) { finished = true; });
    if (!QTest::qWaitFor([&finished] { return finished; }, UiTestSupport::patienceMs)) return false;
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    return true;
}

// Replaces what the field holds by typing `text`, the field focused as a click leaves it.
// A character off the keyboard's keys ("€") comes as a key press that carries it.
inline void type(QLineEdit& field, const QString& text) {
    field.setFocus(Qt::MouseFocusReason);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    for (const QChar character : text) {
        if (character.unicode() < 128) {
            QTest::keyClick(&field, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
}

// Waits until the spy has seen `count` signals in all.
inline bool waitForSignals(QSignalSpy& spy, qsizetype count) {
    while (spy.count() < count) {
        if (!spy.wait(UiTestSupport::patienceMs)) return false;
    }
    return true;
}

// A part the screen keeps to itself (a scenario panel, the details, a figure), found by
// its object name; a part that is not there stops the test.
template <class Widget = QWidget>
Widget& part(const QWidget& screen, const QString& name) {
    auto* found = screen.findChild<Widget*>(name);
    if (!found) qFatal("the screen has no %s", qPrintable(name));
    return *found;
}

// What the details table shows of a scenario, in the order of its rows: avg. CPP,
// capital, cleaning, service, single use.
// Words and figures only, as a report's text is compared: the report's font has no glyph for
// some signs, such as brackets.
inline QString wordsOf(QString text) {
    for (QChar& c : text) {
        if (!c.isLetterOrNumber() && c != '.' && c != ',') c = ' ';
    }
    return text.simplified();
}

// The screen's chart area as the charts module draws it.
inline const ChartMainView& charts(const CalculatorViewController& screen) {
    return *qobject_cast<const ChartMainView*>(screen.chartMainView);
}

inline QStringList detailTexts(const QWidget& screen, CalculationTab tab) {
    QStringList shown;
    for (const char* row : {"AvgCPP", "Capital", "CleaningCost", "Service", "SingleUse"}) {
        const QString name =
            QString(tab == CalculationTab::current ? "current" : "future") + row + "DetailLabel";
        shown.append(part<QLabel>(screen, name).text());
    }
    return shown;
}

inline void typeCurrentExample(CalculatorViewController& screen) {
    type(*screen.currentDigitalQNTextField, "40");
    type(*screen.currentFiberTextField, "30");
    type(*screen.currentVelmorSingleUseTextField, "10");
    type(*screen.currentCompititorReuseableTextField, "10");
    type(*screen.currentCompititorSingleUseTextField, "10");
    type(*screen.currentNoOfcasesTextField, "20");
    QTest::keyClick(screen.currentNoOfcasesTextField, Qt::Key_Return);
    if (!screen.currentServiceContractSwitch->isChecked())
        UiTestSupport::tap(*screen.currentServiceContractSwitch);
}

// The cases per month are shared: the current tab's 20 are already there.
inline void typeFutureExample(CalculatorViewController& screen) {
    type(*screen.futureDigitalQNTextField, "60");
    type(*screen.futureFiberTextField, "20");
    type(*screen.futureSingleUseTextField, "20");
    if (!screen.futureServiceContractSwitch->isChecked())
        UiTestSupport::tap(*screen.futureServiceContractSwitch);
}

// Types and calculates both worked examples, the current one first.
inline bool calculateBothExamples(CalculatorViewController& screen) {
    QSignalSpy shown(&screen, &CalculatorViewController::resultShown);
    typeCurrentExample(screen);
    UiTestSupport::tap(*screen.currentCalculateButton);
    if (!waitForSignals(shown, 1)) return false;
    UiTestSupport::tap(*screen.futureButton);
    typeFutureExample(screen);
    UiTestSupport::tap(*screen.futureCalculateButton);
    return waitForSignals(shown, 2);
}

// The calculator as the product button opens it: pushed by the tab coordinator over a
// first screen, in a phone-sized window.
struct Flow {
    NavigationController window;
    std::shared_ptr<TabCoordinator> tabs =
        std::make_shared<TabCoordinator>(window, AppDependencies::standard());
    BaseViewController* home = new BaseViewController;
    bool shown = false;

    Flow() {
        window.pushViewController(home, false);
        window.setNavigationBarHidden(true);
        tabs->showCalculator();
        shown = UiTestSupport::showPhoneSized(window);
    }

    template <class Screen>
    Screen* top() const {
        return qobject_cast<Screen*>(window.topViewController());
    }
    // Waits until the top screen is of that type, then ends its slide at once.
    template <class Screen>
    Screen* waitForTop() {
        if (!QTest::qWaitFor([this] { return top<Screen>() != nullptr; },
                             UiTestSupport::patienceMs))
            return nullptr;
        window.finishAnimation();
        return top<Screen>();
    }
    // The calculator, once the window is shown.
    CalculatorViewController* calculator() const {
        return shown ? top<CalculatorViewController>() : nullptr;
    }
};

// The calculator over France's catalogue from the stand-in, downloaded before it opens.
struct FlowOverStandin {
    StandinProcess standin;
    const bool downloaded = downloadCatalogue(standin);
    Flow flow;
};

// Each of the app's languages as a row of a data-driven test, in its column "language".
inline void languageRows() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "de", "fr", "es"})
        QTest::newRow(language) << QString(language);
}

// Both worked examples calculated on the calculator over the stand-in, in `language`; the
// screen is none when either step failed.
struct CalculatedExamples {
    explicit CalculatedExamples(const QString& language)
        : languageSet((AppDependencies::standardLocalization().setLanguage(language.toStdString()),
                       true)) {}

    CalculatorViewController* screen() {
        CalculatorViewController* shown = over.downloaded ? over.flow.calculator() : nullptr;
        if (shown && !calculated) calculated = calculateBothExamples(*shown);
        return calculated ? shown : nullptr;
    }

private:
    const bool languageSet;
    FlowOverStandin over;
    bool calculated = false;
};

}  // namespace CalculatorScreens
