/*
 * Drives the country picker against the standard dependencies and checks its rows, marks, search,
 * language and layout direction, and the Done button's download. storeSampleUser and saveUser
 * place a user whose countries fill the list, and CountryScreen presents a
 * SelectCountryViewController built from AppDependencies, tapping marks and typing searches. The
 * Done tests go through the process QVERIFY_STANDIN starts and then inspect its output, the price
 * store, the "lastUpdate" string, notifications and the spinner's signals. The last test holds one
 * catalogue route at a time and records what the store held at the moment Done was reported, to
 * show that only the price route delays Done.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "StandinStart.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "calculation/PriceKey.h"
#include "calculation/PriceLookup.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "session/LocalizationSystem.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "session/ui/SelectCountryTableViewCell.h"
#include "session/ui/SelectCountryViewController.h"
#include "shell/AppDependencies.h"

namespace {

// Anna's record as sign-in stores it; false when the sample cannot be read.
bool storeSampleUser() {
    // Reads a user file from the standin process's default data directory; decodeLoginUser yields
    // an empty optional when the file does not decode.
    const auto user = decodeLoginUser(TestSupport::readFile(
        StandinProcess::defaultData() / "users" / "anna.berger@velmora-demo.com.json"));
    // The user is saved only when decoding succeeded, so a false return leaves the stored user as
    // it was.
    if (user) UserAuthorization(UserDefaults::standard()).saveUser(*user);
    return user.has_value();
}

UserCountry country(const char* code, const char* name) {
    // Only the code and name vary between calls; every other field is the same for each country
    // built here.
    return {1, 7, 1, {1, code, name, "€"}};
}

// The dependencies default to the standard set; a test can pass a copy with its own service to
// watch the downloads.
struct CountryScreen : UiTestSupport::Presented<SelectCountryViewController, Event::SelectCountry> {
    explicit CountryScreen(const AppDependencies& dependencies = AppDependencies::standard())
        : Presented(dependencies.selectCountryViewModel()) {}
    int rows() const { return screen->tableView->numberOfRows(); }
    QString name(int row) const { return screen->cell(row)->nameLabel->text(); }
    std::string mark(int row) const { return screen->cell(row)->markImage(); }
    void choose(int row) { UiTestSupport::tap(*screen->cell(row)->markButton); }
    // Selects and deletes the old text first, so each search replaces the previous one, and Return
    // ends editing, which is when the list is filtered.
    void search(const QString& text) {
        screen->searchTextField->setFocus();
        screen->searchTextField->selectAll();
        QTest::keyClick(screen->searchTextField, Qt::Key_Delete);
        QTest::keyClicks(screen->searchTextField, text);
        QTest::keyClick(screen->searchTextField, Qt::Key_Return);
    }
};

std::size_t storedPrices() {
    std::size_t count = 0;
    AppDependencies::standardStore().read([&](Context& context) {
        // A failed fetch gives an empty vector, so it counts as zero prices rather than failing.
        count =
            CoreDataUtility::fetch<PriceData>(context).value_or(std::vector<PriceData>{}).size();
    });
    return count;
}

// One figure of the catalogue, found by its four titles as every calculation finds them.
double velmoraSingleUsePrice() {
    double figure = 0;
    // The figure stays 0 when the lookup's callback has not run by the time lookupPrice returns.
    PriceLookup(AppDependencies::standardStore(), UserDefaults::standard(), "")
        .lookupPrice(PriceKey::item(PriceKey::velmora, PriceKey::singleUse, PriceKey::currentUsage,
                                    PriceKey::pricePerScope),
                     [&](double value) { figure = value; });
    return figure;
}

}  // namespace

class SelectCountryViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void listsTheStoredUsersCountriesWithDoneDisabled();
    void choosingARowSwitchesLanguageDirectionAndMark();
    void searchListsExactMatchesWhenEditingEnds_data();
    void searchListsExactMatchesWhenEditingEnds();
    void doneOfflineShowsTheToastAndDownloadsNothing();
    void doneDownloadsTheCatalogueThenReports();
    void onlyThePriceRouteHoldsDone_data();
    void onlyThePriceRouteHoldsDone();
};

void SelectCountryViewControllerTest::listsTheStoredUsersCountriesWithDoneDisabled() {
    QVERIFY(storeSampleUser());
    // A country kept from an earlier visit is marked, but Done still starts disabled.
    UserSelectedCountry(UserDefaults::standard()).setCountryModel({"Spain", true, true, "es", "€"});
    CountryScreen countries;
    QVERIFY(countries.shown);
    // The stored sample user carries four countries, listed in this order.
    QCOMPARE(countries.rows(), 4);
    const QStringList names = {"France", "Germany", "Spain", "Australia"};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(countries.name(row), names[row]);
        QCOMPARE(countries.mark(row), std::string(row == 2 ? "tick" : "oval"));
    }
    QVERIFY(!countries.screen->doneButton->isEnabled());
    // QTRY is used because the title can be set after the screen first appears.
    QTRY_COMPARE(countries.screen->doneButton->text(), QString("Done"));
    QVERIFY(countries.screen->doneButton->font().bold());
    QVERIFY(countries.screen->backButton->text().isEmpty());
    QVERIFY(countries.window.isNavigationBarHidden());
    UiTestSupport::screenshot(countries.window, "SelectCountryViewController");
}

void SelectCountryViewControllerTest::choosingARowSwitchesLanguageDirectionAndMark() {
    // A user built in place with three countries: row 0 French, row 1 Australian, row 2 the
    // Arabic-language Egypt.
    LoginUser user{true, 200, {"Nadia", "nadia@velmora-demo.com", "en", {}}};
    user.data.country = {country("fr", "France"), country("au", "Australia"),
                         country("ar", "Egypt")};
    UserAuthorization(UserDefaults::standard()).saveUser(user);
    CountryScreen countries;
    QVERIFY(countries.shown);

    // Choosing a row switches the language at once and stores the choice as the selected country.
    countries.choose(0);
    QCOMPARE(AppDependencies::standardLocalization().languageCode(), std::string("fr"));
    QCOMPARE(countries.mark(0), std::string("tick"));
    QCOMPARE(countries.mark(1), std::string("oval"));
    QVERIFY(countries.screen->doneButton->isEnabled());
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->countryCode,
             std::string("fr"));

    countries.choose(2);
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    auto* arabic = countries.screen->cell(2);
    // In right-to-left layout the mark button moves to the left of the name; QTRY waits for the
    // layout to follow the direction change.
    QTRY_VERIFY(arabic->markButton->x() < arabic->nameLabel->x());
    UiTestSupport::screenshot(countries.window, "SelectCountryViewController-rtl");

    countries.choose(1);  // texts in English, the catalogue of "au"
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    // The same cell flips back once the direction returns to left-to-right.
    QTRY_VERIFY(arabic->markButton->x() > arabic->nameLabel->x());
    QCOMPARE(AppDependencies::standardLocalization().languageCode(), std::string("en"));
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->countryCode,
             std::string("au"));
    QCOMPARE(countries.mark(0), std::string("oval"));

    // A second tap on the chosen row leaves it ticked and the stored country unchanged.
    countries.choose(1);  // unselected again; the kept country still carries the tick
    QCOMPARE(countries.mark(1), std::string("tick"));
    QVERIFY(countries.screen->doneButton->isEnabled());
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->name,
             std::string("Australia"));
}

void SelectCountryViewControllerTest::searchListsExactMatchesWhenEditingEnds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    // Each row gives a search text and the names that must be listed after editing ends.
    QTest::newRow("a whole name") << "France" << QStringList{"France"};
    QTest::newRow("part of a name lists nothing") << "Fra" << QStringList{};
    // A country code matches its country even though it is not its name.
    QTest::newRow("a country code") << "de" << QStringList{"Germany"};
    QTest::newRow("names are case-sensitive") << "france" << QStringList{};
    QTest::newRow("an empty search lists everything")
        << "" << QStringList{"France", "Germany", "Spain", "Australia"};
}

void SelectCountryViewControllerTest::searchListsExactMatchesWhenEditingEnds() {
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    QVERIFY(storeSampleUser());
    CountryScreen countries;
    QVERIFY(countries.shown);
    // Narrowing to one row first makes the empty row show that clearing the search restores the
    // full list.
    countries.search("Spain");
    QCOMPARE(countries.rows(), 1);
    countries.search(text);
    QStringList names;
    for (int row = 0; row < countries.rows(); ++row)
        names << countries.name(row);
    QCOMPARE(names, listed);
}

void SelectCountryViewControllerTest::doneOfflineShowsTheToastAndDownloadsNothing() {
    QVERIFY_STANDIN(standin);
    // A probe address with nothing listening makes the screen judge itself offline.
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:1/", 1);  // nothing listens there
    QVERIFY(storeSampleUser());
    CountryScreen countries;
    QVERIFY(countries.shown);
    // Row 1 is Germany in the sample user's list, as the final check shows.
    countries.choose(1);
    UiTestSupport::tap(*countries.screen->doneButton);
    QLabel* toast = nullptr;
    // The assignment inside the condition repeats until the toast, found by its object name,
    // exists.
    QTRY_VERIFY_WITH_TIMEOUT(toast = countries.screen->findChild<QLabel*>("toast"),
                             UiTestSupport::patienceMs);
    QCOMPARE(toast->text(), QString("You are offline, please check your connection."));
    // After the toast, the Done button takes touches again and the spinner has stopped.
    QVERIFY(!countries.screen->doneButton->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!countries.screen->spinner->isAnimating());
    QVERIFY(countries.events.empty());
    // No route beginning with "get-" appears in the process output, so no download began.
    QVERIFY(standin.output().find("get-") == std::string::npos);
    // The choice is kept even though Done went nowhere.
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->name,
             std::string("Germany"));
}

void SelectCountryViewControllerTest::doneDownloadsTheCatalogueThenReports() {
    QVERIFY_STANDIN(standin);
    QVERIFY(storeSampleUser());
    std::vector<std::string> posted;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        "didCountrySelect", [&](const Notification& notification) {
            // A notification whose object is not a std::string is recorded as "(none)", so a wrong
            // payload type shows in the comparison.
            const auto* name = std::any_cast<std::string>(&notification.object);
            posted.push_back(name ? *name : "(none)");
        });
    CountryScreen countries;
    QVERIFY(countries.shown);
    countries.choose(1);
    QCOMPARE(countries.name(1), QString("Germany"));
    // Every start and stop of the spinner, however short the spin.
    QSignalSpy spins(countries.screen->spinner, &ActivityIndicatorView::animatingChanged);
    UiTestSupport::tap(*countries.screen->doneButton);
    QTRY_COMPARE_WITH_TIMEOUT(countries.events.size(), size_t(1), UiTestSupport::patienceMs);
    QCOMPARE(countries.events[0], Event::SelectCountry::didPressDoneButton);
    // Exactly one start and one stop, in that order.
    QCOMPARE(spins.size(), 2);
    QCOMPARE(spins.at(0).at(0).toBool(), true);
    QCOMPARE(spins.at(1).at(0).toBool(), false);
    QVERIFY(!countries.screen->spinner->isAnimating());
    QVERIFY(!countries.screen->doneButton->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The country notification is posted once, carrying the chosen name.
    QCOMPARE(posted, std::vector<std::string>{"Germany"});
    // Done leads on once the price reply is written and "lastUpdate" stamped.
    QVERIFY(UserDefaults::standard().string("lastUpdate"));
    QVERIFY(standin.output().find("get-price-data") != std::string::npos);
    // Removed only when every check above passed, since a failed QVERIFY returns early.
    NotificationCenter::defaultCenter().removeObserver(observer);
}

void SelectCountryViewControllerTest::onlyThePriceRouteHoldsDone_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("holdsDone");
    for (const char* route : StandinProcess::catalogueRoutes) {
        // Every route gets a row; only "get-price-data" is expected to hold Done.
        const bool price = std::string(route) == "get-price-data";
        QTest::newRow(qPrintable(QString(route) + (price ? " holds Done" : " does not hold Done")))
            << QString(route) << price;
    }
}

void SelectCountryViewControllerTest::onlyThePriceRouteHoldsDone() {
    QFETCH(QString, route);
    QFETCH(bool, holdsDone);
    // The route's name goes into the path of the file that the test writes once it has checked the
    // held state.
    const auto release = TestSupport::home() / ("release-" + route.toStdString());
    // Starts the process with a fault option naming this route and the release file.
    QVERIFY_STANDIN(standin, {"--fault", route.toStdString() + "=hold:" + release.string()});
    QVERIFY(storeSampleUser());
    // Each row starts from a store without prices, as a first download finds it.
    auto& store = AppDependencies::standardStore();
    // The deletion goes through the store's update queue, and finishQueuedWork waits for it, so
    // the count that follows reads the emptied store.
    store.updateQueue().addOperation([&store] {
        store.update([](Context& context) { CoreDataUtility::deleteAll<PriceData>(context); },
                     [](bool) {});
    });
    UiTestSupport::finishQueuedWork();
    QCOMPARE(storedPrices(), std::size_t(0));
    // A stamp that no download would write, so a changed value proves the price reply stamped it.
    const std::string stale = "01.01.2000, 00:00 AM";
    UserDefaults::standard().setString("lastUpdate", stale);

    auto dependencies = AppDependencies::standard();
    // ObservedService lets the test count the replies handed over and the requests still
    // outstanding.
    auto service = std::make_shared<ObservedService>();
    dependencies.service = service;
    CountryScreen countries(dependencies);
    QVERIFY(countries.shown);
    countries.choose(0);  // France
    // What a calculation or the profile would read the moment Done leads on.
    std::optional<std::size_t> pricesAtDone;
    std::optional<std::string> stampAtDone;
    // Replaces the event closure, so this test records events itself and samples the store and
    // stamp at the moment Done is reported.
    countries.screen->didSendEventClosure = [&](Event::SelectCountry event) {
        countries.events.push_back(event);
        pricesAtDone = storedPrices();
        stampAtDone = UserDefaults::standard().string("lastUpdate");
    };
    UiTestSupport::tap(*countries.screen->doneButton);
    if (holdsDone) {
        // The six other replies handed over and everything they set off run: Done waits.
        QVERIFY(QTest::qWaitFor([&] { return service->deliveries().size() == 6; },
                                UiTestSupport::patienceMs));
        // Called twice so that work queued during the first pass also runs before Done is judged
        // to be waiting.
        UiTestSupport::finishQueuedWork();
        UiTestSupport::finishQueuedWork();
        QVERIFY(countries.events.empty());
        QVERIFY(countries.screen->spinner->isAnimating());
    } else {
        // Done, and the spinner stops, while the route is still held.
        QVERIFY(
            QTest::qWaitFor([&] { return !countries.events.empty(); }, UiTestSupport::patienceMs));
        QVERIFY(!countries.screen->spinner->isAnimating());
    }
    // Writing the release file lets the held route answer.
    TestSupport::writeFile(release, "");
    QVERIFY(QTest::qWaitFor([&] { return !countries.events.empty(); }, UiTestSupport::patienceMs));
    // The rest of the download runs to its end.
    QVERIFY(
        QTest::qWaitFor([&] { return service->outstanding() == 0; }, UiTestSupport::patienceMs));
    UiTestSupport::finishQueuedWork();
    UiTestSupport::finishQueuedWork();

    QCOMPARE(countries.events,
             std::vector<Event::SelectCountry>{Event::SelectCountry::didPressDoneButton});
    // The prices were in and stamped before Done led on.
    QCOMPARE(pricesAtDone, std::optional<std::size_t>(44));
    QVERIFY(stampAtDone && *stampAtDone != stale);
    // A title reply that came after Done left the prices their titles.
    QCOMPARE(velmoraSingleUsePrice(), 900.0);
    QCOMPARE(storedPrices(), std::size_t(44));
    // The held route's answer appears in the output with status 200.
    QVERIFY(standin.output().find(route.toStdString() + " 200") != std::string::npos);
}

VELMORA_UI_TEST_MAIN(SelectCountryViewControllerTest)
#include "SelectCountryViewControllerTest.moc"
