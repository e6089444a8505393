/*
 * Drives the whole Qt application end to end as a QTest object. Each slot seeds UserDefaults,
 * usually starts the service process that QVERIFY_STANDIN provides, builds an App and walks
 * through screens by tapping widgets and waiting for a given controller to be on top of the
 * navigation stack. The helpers chain the common steps: signing in, choosing a country, waiting
 * for the tab bar's spinner to stop and the store's update queue to drain, and opening products or
 * the profile. They return null when a screen never came, so a slot fails at its QVERIFY instead
 * of dereferencing null. Localised texts are compared against the string tables for a language
 * code.
 */
#include <unistd.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "ClippingCheck.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/charts/ChartMainView.h"
#include "catalogue/SharedDB.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "session/LocalizationSystem.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/RegisterButtonTableViewCell.h"
#include "session/ui/SelectCountryTableViewCell.h"
#include "session/ui/SelectCountryViewController.h"
#include "session/ui/UserRegistrationTableViewCell.h"
#include "session/ui/UserRegistrationViewController.h"
#include "shell/AppDependencies.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeTableViewCell.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "shell/ui/WebCalculatorUnavailableViewController.h"

// The flows of the application end to end, from launch, against the stand-in service.

using UiTestSupport::App;
using UiTestSupport::tap;

namespace {

constexpr const char* sampleAddress = "anna.berger@velmora-demo.com";

// A missing or undecodable file gives an empty LoginUser without failing here; a comparison such
// as loggedInUser() then fails.
LoginUser sampleUser() {
    const auto user = decodeLoginUser(TestSupport::readFile(
        StandinProcess::defaultData() / "users" / (std::string(sampleAddress) + ".json")));
    return user.value_or(LoginUser{});
}

// As a user who signed in and chose France in an earlier run.
void signedInEarlier() {
    // Each line builds a new UserAuthorization or UserSelectedCountry over the standard store, so
    // everything written lands in the store the App launched afterwards reads.
    UserAuthorization(UserDefaults::standard()).saveUser(sampleUser());
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    UserSelectedCountry(UserDefaults::standard()).setSelectedCountry("France");
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"France", true, true, "fr", "€"});
    AppDependencies::standardLocalization().setLanguage("fr");
}

// Looks a key up in one language's string table. An unknown language or key gives an empty
// QString.
QString text(const char* code, const char* key) {
    const auto table = StringTable::forLanguage(code);
    const std::string* found = table ? table->find(key) : nullptr;
    return found ? QString::fromStdString(*found) : QString();
}

// True once the route text appears anywhere in the service's output so far. It is a substring
// test, so "/vl/" matches every route under it.
bool requested(const StandinProcess& standin, const char* route) {
    return standin.output().find(route) != std::string::npos;
}

// Types the sample address on the sign-in screen and taps the button; false when there
// is no sign-in screen.
bool signIn(App& app) {
    // Null from waitForTop means sign-in never reached the top within the wait.
    auto* login = app.waitForTop<LoginViewController>();
    if (!login) return false;
    login->emailTextField->setFocus();
    QTest::keyClicks(login->emailTextField, sampleAddress);
    tap(*login->signInButton);
    return true;
}

// Signs in with the sample address: the country screen that follows, null without one.
SelectCountryViewController* countriesAfterSignIn(App& app) {
    return signIn(app) ? app.waitForTop<SelectCountryViewController>() : nullptr;
}

// Clicks the centre of the character after the link's first one, a point inside the link's text.
void tapJoinNow(LoginViewController& login) {
    LinkLabel* prompt = login.doNotHaveAccountLabel;
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier,
                      prompt->characterRect(prompt->linkStart() + 1).center());
}

// Taps the row's mark button, not the row itself.
void choose(SelectCountryViewController& screen, int row) {
    tap(*screen.cell(row)->markButton);
}

// Null when no tab bar reaches the top, or its spinner still runs after patienceMs. The queue is
// drained in both cases.
CustomTabBarViewController* waitForLoadedTabBar(App& app) {
    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    const bool loaded = tabs && QTest::qWaitFor([tabs] { return !tabs->spinner->isAnimating(); },
                                                UiTestSupport::patienceMs);
    // The spinner stops once the prices are written and stamped; what the download has
    // queued by then runs before the test goes on (routes still under way write later).
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    return loaded ? tabs : nullptr;
}

// Taps the home screen's card: the product screen, once it shows over home.
FlexibleUreteroscopyViewController* openProducts(CustomTabBarViewController& tabs) {
    HomeViewController* home = tabs.homeViewController;
    // A point 30,30 inside the first card. The wait then watches the product controller that home
    // holds become visible, giving null after patienceMs.
    QTest::mouseClick(home->homeTableView->cellForRow(0), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    FlexibleUreteroscopyViewController* products = home->flexibleUreteroscopyViewController;
    return QTest::qWaitFor([products] { return products->isVisible(); }, UiTestSupport::patienceMs)
               ? products
               : nullptr;
}

// Returned by value so callers can bind both parts with structured bindings; either pointer stays
// null when its screen did not appear.
struct ProductsOverHome {
    CustomTabBarViewController* tabs = nullptr;
    FlexibleUreteroscopyViewController* products = nullptr;
};

// Once the tab bar has loaded, the product screen opened over home; null what did not come.
ProductsOverHome productsOverLoadedHome(App& app) {
    ProductsOverHome screens;
    screens.tabs = waitForLoadedTabBar(app);
    if (screens.tabs) screens.products = openProducts(*screens.tabs);
    return screens;
}

// The profile, opened from home once the shown app's tab bar has loaded; null without it.
LogoutViewController* openProfile(App& app) {
    // Gives null straight away when the app was not shown, without waiting for a tab bar.
    auto* tabs = app.shown ? waitForLoadedTabBar(app) : nullptr;
    if (!tabs) return nullptr;
    tap(*tabs->homeViewController->userProfileButton);
    return app.waitForTop<LogoutViewController>();
}

}  // namespace

// QtTest runs private slots in declaration order. A slot ending in _data supplies rows to the slot
// of the same name without that suffix.
class AppFlowTest final : public QObject {
    Q_OBJECT

private slots:
    void signInChooseCountryAndReachHome();
    void backOnTheCountryScreenAfterSignInReturnsToSignIn();
    void signInAndJoinNowStillWorkAfterBackOnTheCountryScreen();
    void registrationIsReachedFromSignInAndLeadsBack();
    void homeCardOpensProductSelectionOverHome();
    void profileShowsTheUserAndSwitchesCountry();
    void signOutOpensSignInInEnglishAndSoDoesTheNextLaunch();
    void offlineLaunchWithoutUserRecordReachesAnEmptyProfile();
    void signInAndCalculateFromTheProductButton();
    void webCalculatorAsRootSaysWhyAndTheAppGoesOn_data();
    void webCalculatorAsRootSaysWhyAndTheAppGoesOn();
};

void AppFlowTest::signInChooseCountryAndReachHome() {
    QVERIFY_STANDIN(standin);
    App app;
    QVERIFY(app.shown);
    // Launch shows one screen, sign-in, with the navigation bar hidden.
    QCOMPARE(app.window.viewControllers().size(), 1);
    QVERIFY(app.window.isNavigationBarHidden());
    QVERIFY(signIn(app));

    auto* countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    QVERIFY(UserAuthorization(UserDefaults::standard()).isAuthrozied());
    // The signed-in record equals the sample file, so the accepted reply was stored as it came.
    QCOMPARE(UserAuthorization(UserDefaults::standard()).loggedInUser(), sampleUser());
    // After sign-in, the country list has four rows.
    QCOMPARE(countries->tableView->numberOfRows(), 4);
    choose(*countries, 0);  // France: the texts switch to French at once
    QCOMPARE(AppDependencies::standardLocalization().languageCode(), std::string("fr"));
    tap(*countries->doneButton);

    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    QVERIFY(tabs);
    QCOMPARE(app.window.viewControllers().size(), 3);  // sign-in and country stay beneath
    // Done leads on only once the prices are written and "lastUpdate" stamped.
    QVERIFY(UserDefaults::standard().string("lastUpdate"));
    QCOMPARE(tabs->homeButton->text(), text("fr", "TabBar.Home.Button"));
    QCOMPARE(tabs->pdfHistoryButton->text(), text("fr", "TabBar.pdfHistory.Button"));
    QCOMPARE(tabs->homeViewController->screenTitalLabel->text(), text("fr", "Home.Screen.Title"));
    // The tab bar switches between these two views; the tabs below flip which one is visible.
    QVERIFY(tabs->homeVIew->isVisible());
    QVERIFY(!tabs->myView->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!tabs->spinner->isAnimating(), UiTestSupport::patienceMs);
    // The usage report, on the tab bar's load.
    QTRY_VERIFY_WITH_TIMEOUT(requested(standin, "catch_user_app"), UiTestSupport::patienceMs);
    UiTestSupport::screenshot(app.window, "CustomTabBarViewController-home");

    tap(*tabs->pdfHistoryButton);
    QVERIFY(!tabs->homeVIew->isVisible());
    QVERIFY(tabs->myView->isVisible());
    tap(*tabs->homeButton);
    QVERIFY(tabs->homeVIew->isVisible());
}

void AppFlowTest::backOnTheCountryScreenAfterSignInReturnsToSignIn() {
    QVERIFY_STANDIN(standin);
    App app;
    QVERIFY(app.shown);
    auto* countries = countriesAfterSignIn(app);
    QVERIFY(countries);
    // Spies on didPop; the second argument of each emission carries the animation flag.
    QSignalSpy pops(&app.window, &NavigationController::didPop);
    tap(*countries->backButton);
    QVERIFY(app.top<LoginViewController>());
    QCOMPARE(pops.size(), 1);
    QCOMPARE(pops.at(0).at(1).toBool(), false);  // without animation
    QVERIFY(
        UserAuthorization(UserDefaults::standard()).isAuthrozied());  // set by the accepted reply
}

void AppFlowTest::signInAndJoinNowStillWorkAfterBackOnTheCountryScreen() {
    QVERIFY_STANDIN(standin);
    App app;
    QVERIFY(app.shown);
    auto* countries = countriesAfterSignIn(app);
    QVERIFY(countries);
    tap(*countries->backButton);

    // The flow that showed sign-in ended with the accepted reply; the screen still answers.
    auto* login = app.top<LoginViewController>();
    QVERIFY(login);
    tap(*login->signInButton);  // the address is still in the field
    countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    QCOMPARE(countries->tableView->numberOfRows(), 4);
    tap(*countries->backButton);

    // The very same sign-in screen as before, so going back reuses it instead of pushing a new
    // one.
    QCOMPARE(app.top<LoginViewController>(), login);
    tapJoinNow(*login);
    QVERIFY(app.waitForTop<UserRegistrationViewController>());
    // Join now pushes registration over sign-in, giving two screens.
    QCOMPARE(app.window.viewControllers().size(), 2);
}

void AppFlowTest::registrationIsReachedFromSignInAndLeadsBack() {
    App app;  // nobody has signed in on this device
    QVERIFY(app.shown);
    auto* login = app.waitForTop<LoginViewController>();
    QVERIFY(login);
    QSignalSpy pushes(&app.window, &NavigationController::didPush);
    tapJoinNow(*login);
    auto* registration = app.waitForTop<UserRegistrationViewController>();
    QVERIFY(registration);
    // Pushed with animation, unlike the pop from the country screen.
    QCOMPARE(pushes.at(0).at(1).toBool(), true);
    QVERIFY(app.window.isNavigationBarHidden());

    // The fourth field row holds the country button. This slot starts no service process, and the
    // list shows no rows.
    tap(*registration->fieldCell(3)->countryButton);
    auto* countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    QCOMPARE(countries->tableView->numberOfRows(), 0);
    tap(*countries->backButton);
    QCOMPARE(app.waitForTop<UserRegistrationViewController>(), registration);

    LinkLabel* signInWords = registration->buttonCell()->alreadyAccountLabel;
    // Clicks the first character of the sign-in link.
    QTest::mouseClick(signInWords, Qt::LeftButton, Qt::NoModifier,
                      signInWords->characterRect(signInWords->linkStart()).center());
    QCOMPARE(app.waitForTop<LoginViewController>(), login);
    // Registration was popped, leaving sign-in as the only screen.
    QCOMPARE(app.window.viewControllers().size(), 1);
}

void AppFlowTest::homeCardOpensProductSelectionOverHome() {
    QVERIFY_STANDIN(standin);
    signedInEarlier();
    // Replaces the French set by signedInEarlier, so the English literals below apply.
    AppDependencies::standardLocalization().setLanguage("en");
    App app;
    QVERIFY(app.shown);
    auto* tabs = waitForLoadedTabBar(app);
    QVERIFY(tabs);
    HomeViewController* home = tabs->homeViewController;
    QCOMPARE(home->homeTableView->numberOfRows(), 1);
    auto* card = qobject_cast<HomeTableViewCell*>(home->homeTableView->cellForRow(0));
    QVERIFY(card);
    QCOMPARE(card->height(), HomeTableViewCell::rowHeight);
    QCOMPARE(card->flexibleLabel->text(), QString("Flexible"));
    QVERIFY(home->userProfileButton->text().isEmpty());
    UiTestSupport::screenshot(app.window, "HomeViewController");

    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    FlexibleUreteroscopyViewController* products = home->flexibleUreteroscopyViewController;
    QTRY_VERIFY(products->isVisible());
    // The products fill home's whole area, laid over it rather than pushed onto the stack.
    QCOMPARE(products->geometry(), home->rect());
    QCOMPARE(products->selectProductLabel->text(), QString("Select a Product"));
    QCOMPARE(products->flexibleButton1->text(), QString("Flexible Ureteroscopy"));
    UiTestSupport::screenshot(app.window, "FlexibleUreteroscopyViewController");

    // The profile is pushed over the tab bar; going back from it leaves the products still
    // showing.
    tap(*products->profileButton);
    auto* profile = app.waitForTop<LogoutViewController>();
    QVERIFY(profile);
    tap(*profile->backButton);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    QVERIFY(products->isVisible());

    tap(*products->backButton);
    QVERIFY(!products->isVisible());
    // Back removes products as home's child, and tapping the card shows them again.
    QVERIFY(home->childViewControllers().isEmpty());
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTRY_VERIFY(products->isVisible());  // and again
}

void AppFlowTest::profileShowsTheUserAndSwitchesCountry() {
    // The tiers reply is held throughout: neither the tab bar nor Done waits for it.
    const auto release = TestSupport::home() / "release-tiers";
    // The option keeps the tiers reply waiting until the release file is written at the end of
    // this slot.
    QVERIFY_STANDIN(standin, {"--fault", "get-tiers=hold:" + release.string()});
    signedInEarlier();
    App app;
    auto* profile = openProfile(app);
    QVERIFY(profile);
    QCOMPARE(profile->nameLabel->text(), QString("Anna Berger"));
    QCOMPARE(profile->emailIdLabel->text(), QString(sampleAddress));
    QCOMPARE(profile->selelctedCountryLabel->text(), QString("France"));
    QCOMPARE(profile->versionLabel->text(), QString("1.0.0"));
    QVERIFY(profile->lastUpdateLabel->text().startsWith("Last updated on "));
    QCOMPARE(profile->countryLabel->text(), text("fr", "Logout.Country"));
    UiTestSupport::screenshot(app.window, "LogoutViewController");

    tap(*profile->selectCountry);
    auto* countries = app.waitForTop<SelectCountryViewController>();
    QVERIFY(countries);
    choose(*countries, 1);  // Germany
    // An old stamp written just before Done, so a different stamp afterwards shows that Done
    // waited for new prices.
    const std::string stale = "01.01.2000, 00:00 AM";
    UserDefaults::standard().setString("lastUpdate", stale);
    tap(*countries->doneButton);
    QCOMPARE(app.waitForTop<LogoutViewController>(), profile);
    // Back only once Germany's prices are written and stamped: the profile shows a new
    // stamp as it comes back (the routes still under way may stamp again later).
    QVERIFY(profile->lastUpdateLabel->text().startsWith("Last updated on "));
    QVERIFY(profile->lastUpdateLabel->text() != "Last updated on " + QString::fromStdString(stale));
    // QTRY, since this label may update after the profile is back on top.
    QTRY_COMPARE(profile->selelctedCountryLabel->text(), QString("Germany"));
    QCOMPARE(profile->countryLabel->text(), text("de", "Logout.Country"));
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->countryCode,
             std::string("de"));
    // No get-tiers reply with 200 was sent, so nothing waited on it.
    QVERIFY(standin.output().find("get-tiers 200") == std::string::npos);
    TestSupport::writeFile(release, "");
}

void AppFlowTest::signOutOpensSignInInEnglishAndSoDoesTheNextLaunch() {
    QVERIFY_STANDIN(standin);
    signedInEarlier();
    {
        // This App is destroyed at the end of the block, before the next launch below.
        App app;
        auto* profile = openProfile(app);
        QVERIFY(profile);

        tap(*profile->logoutButton);
        AlertController* alert = nullptr;
        // The alert appears asynchronously. Its title and message are in French, the language of
        // the earlier sign-in.
        QTRY_VERIFY(alert = app.window.findChild<AlertController*>());
        QCOMPARE(alert->title(), text("fr", "Logout.Logout.Button"));
        QCOMPARE(alert->message(), text("fr", "Logout.Message"));
        UiTestSupport::screenshot(*alert, "LogoutViewController-confirmation");
        // Cancel keeps the profile on top and the session signed in.
        tap(*alert->button("Cancel"));
        QCOMPARE(app.top<LogoutViewController>(), profile);
        QVERIFY(UserAuthorization(UserDefaults::standard()).isAuthrozied());

        tap(*profile->logoutButton);
        QTRY_VERIFY((alert = app.window.findChild<AlertController*>()) && alert->isVisible());
        tap(*alert->button("OK"));
        auto* login = app.waitForTop<LoginViewController>();
        QVERIFY(login);
        // Pushed over the old flow's screens.
        QCOMPARE(app.window.viewControllers().size(), 3);
        QCOMPARE(login->headingLabel->text(), QString("Sign In"));
        QVERIFY(!UserAuthorization(UserDefaults::standard()).isAuthrozied());
        QVERIFY(UserAuthorization(UserDefaults::standard()).loggedInUser());  // the record stays
        QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel(), CountryModel{});
        QVERIFY(!UserDefaults::standard().contains("SelectedCountry"));
    }
    // A second App over the same store starts with a single sign-in screen in English.
    App next;
    QVERIFY(next.shown);
    auto* login = next.waitForTop<LoginViewController>();
    QVERIFY(login);
    QCOMPARE(next.window.viewControllers().size(), 1);
    QCOMPARE(login->signInButton->text(), QString("Sign In"));
}

void AppFlowTest::offlineLaunchWithoutUserRecordReachesAnEmptyProfile() {
    QVERIFY_STANDIN(standin);
    // The app is authorised but has no user record, so the profile's name and address stay empty.
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:1/", 1);  // nothing listens there
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    App app;
    QVERIFY(app.shown);
    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    QVERIFY(tabs);
    QTRY_VERIFY_WITH_TIMEOUT(!tabs->spinner->isAnimating(), UiTestSupport::patienceMs);
    auto* profile = openProfile(app);
    QVERIFY(profile);
    QVERIFY(profile->nameLabel->text().isEmpty());
    QVERIFY(profile->emailIdLabel->text().isEmpty());
    QCOMPARE(profile->versionLabel->text(), QString("-"));
    // Waits until the service object has no calls outstanding, so the route check below is final.
    QVERIFY(QTest::qWaitFor([&] { return app.service->outstanding() == 0; },
                            UiTestSupport::patienceMs));
    QVERIFY(!requested(standin, "/vl/"));  // neither the catalogue nor the usage report
}

void AppFlowTest::signInAndCalculateFromTheProductButton() {
    QVERIFY_STANDIN(standin);
    App app;
    QVERIFY(app.shown);
    auto* countries = countriesAfterSignIn(app);
    QVERIFY(countries);
    choose(*countries, 0);  // France, whose catalogue gives the worked examples
    tap(*countries->doneButton);
    const auto [tabs, products] = productsOverLoadedHome(app);
    QVERIFY(tabs && products);

    tap(*products->flexibleButton1);
    auto* calculator = app.waitForTop<CalculatorViewController>();
    QVERIFY(calculator);
    QCOMPARE(calculator->titleLabel->text(), text("fr", "Calculator.Screen.Title"));
    QCOMPARE(calculator->editPriceLabel->text(), QString("€"));
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);
    // Six inputs, typed in order. With the service-contract switch toggled, the expected average
    // is €566, and the chart's two bars are 566 and 0.
    const std::pair<QLineEdit*, const char*> example[] = {
        {calculator->currentDigitalQNTextField, "40"},
        {calculator->currentFiberTextField, "30"},
        {calculator->currentVelmorSingleUseTextField, "10"},
        {calculator->currentCompititorReuseableTextField, "10"},
        {calculator->currentCompititorSingleUseTextField, "10"},
        {calculator->currentNoOfcasesTextField, "20"},
    };
    for (const auto& [field, share] : example) {
        // Focused with the mouse reason, as a click would give, before the keys are sent.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, share);
    }
    tap(*calculator->currentServiceContractSwitch);
    tap(*calculator->currentCalculateButton);
    // resultShown marks the result as shown; wait gives false after patienceMs.
    QVERIFY(shown.wait(UiTestSupport::patienceMs));
    QCOMPARE(calculator->currentAvgCPPLabel->text(), QString("€566"));
    QCOMPARE(ChartMainView::barValues(
                 qobject_cast<ChartMainView*>(calculator->chartMainView)->chartView),
             QList<qreal>({566, 0}));

    tap(*calculator->backButton);
    // Back returns to the tab bar with the products still laid over home.
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    QVERIFY(products->isVisible());
}

// One row per language, named by its code.
void AppFlowTest::webCalculatorAsRootSaysWhyAndTheAppGoesOn_data() {
    QTest::addColumn<QString>("language");
    for (const char* code : {"en", "fr", "de", "es"})
        QTest::newRow(code) << QString(code);
}

// The web engine ends the whole process when it starts as root with its sandbox on: the
// app never starts it there, and says why on the web calculator's screen.
void AppFlowTest::webCalculatorAsRootSaysWhyAndTheAppGoesOn() {
    // geteuid 0 means root; for any other user the slot skips.
    if (geteuid() != 0) QSKIP("runs as root only: the engine refuses root alone");
    QFETCH(QString, language);
    // Clears both, so the engine would start as root with its sandbox on, the case the app must
    // not start.
    unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QVERIFY_STANDIN(standin);
    signedInEarlier();
    AppDependencies::standardLocalization().setLanguage(language.toStdString());
    App app;
    QVERIFY(app.shown);
    const auto [tabs, products] = productsOverLoadedHome(app);
    QVERIFY(tabs && products);

    tap(*products->trxCalculatorButton);
    auto* unavailable = app.waitForTop<WebCalculatorUnavailableViewController>();
    QVERIFY(unavailable);
    QCOMPARE(
        unavailable->messageLabel->text(),
        text(language.toLatin1().constData(), WebCalculatorUnavailableViewController::messageKey));
    QVERIFY(unavailable->messageLabel->isVisible());
    // The inspection must leave no offences; report gives the text printed when it does.
    ClippingCheck fits(language);
    fits.inspect(app.window, "web calculator unavailable");
    QVERIFY2(fits.offences().isEmpty(), qPrintable(fits.report()));
    UiTestSupport::screenshot(app.window, "WebCalculatorUnavailable-" + language);

    // Back returns to the tab bar with the products still showing.
    tap(*unavailable->backButton);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    QVERIFY(products->isVisible());
    tap(*products->flexibleButton1);  // and the rest of the app goes on
    QVERIFY(app.waitForTop<CalculatorViewController>());
}

// Expands to the main function that runs AppFlowTest. The moc include after it supplies the
// Q_OBJECT code for a class defined in a .cpp file.
VELMORA_UI_TEST_MAIN(AppFlowTest)
#include "AppFlowTest.moc"
