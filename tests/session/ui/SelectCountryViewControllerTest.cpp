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
    const auto user = decodeLoginUser(TestSupport::readFile(
        StandinProcess::defaultData() / "users" / "anna.berger@velmora-demo.com.json"));
    if (user) UserAuthorization(UserDefaults::standard()).saveUser(*user);
    return user.has_value();
}

UserCountry country(const char* code, const char* name) {
    return {1, 7, 1, {1, code, name, "€"}};
}

struct CountryScreen : UiTestSupport::Presented<SelectCountryViewController, Event::SelectCountry> {
    CountryScreen() : Presented(AppDependencies::standard().selectCountryViewModel()) {}
    int rows() const { return screen->tableView->numberOfRows(); }
    QString name(int row) const { return screen->cell(row)->nameLabel->text(); }
    std::string mark(int row) const { return screen->cell(row)->markImage(); }
    void choose(int row) { UiTestSupport::tap(*screen->cell(row)->markButton); }
    void search(const QString& text) {
        screen->searchTextField->setFocus();
        screen->searchTextField->selectAll();
        QTest::keyClick(screen->searchTextField, Qt::Key_Delete);
        QTest::keyClicks(screen->searchTextField, text);
        QTest::keyClick(screen->searchTextField, Qt::Key_Return);
    }
};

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
};

void SelectCountryViewControllerTest::listsTheStoredUsersCountriesWithDoneDisabled() {
    QVERIFY(storeSampleUser());
    // A country kept from an earlier visit is marked, but Done still starts disabled.
    UserSelectedCountry(UserDefaults::standard()).setCountryModel({"Spain", true, true, "es", "€"});
    CountryScreen countries;
    QVERIFY(countries.shown);
    QCOMPARE(countries.rows(), 4);
    const QStringList names = {"France", "Germany", "Spain", "Australia"};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(countries.name(row), names[row]);
        QCOMPARE(countries.mark(row), std::string(row == 2 ? "tick" : "oval"));
    }
    QVERIFY(!countries.screen->doneButton->isEnabled());
    QTRY_COMPARE(countries.screen->doneButton->text(), QString("Done"));
    QVERIFY(countries.screen->doneButton->font().bold());
    QVERIFY(countries.screen->backButton->text().isEmpty());
    QVERIFY(countries.window.isNavigationBarHidden());
    UiTestSupport::screenshot(countries.window, "SelectCountryViewController");
}

void SelectCountryViewControllerTest::choosingARowSwitchesLanguageDirectionAndMark() {
    LoginUser user{true, 200, {"Nadia", "nadia@velmora-demo.com", "en", {}}};
    user.data.country = {country("fr", "France"), country("au", "Australia"),
                         country("ar", "Egypt")};
    UserAuthorization(UserDefaults::standard()).saveUser(user);
    CountryScreen countries;
    QVERIFY(countries.shown);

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
    QTRY_VERIFY(arabic->markButton->x() < arabic->nameLabel->x());
    UiTestSupport::screenshot(countries.window, "SelectCountryViewController-rtl");

    countries.choose(1);  // texts in English, the catalogue of "au"
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QTRY_VERIFY(arabic->markButton->x() > arabic->nameLabel->x());
    QCOMPARE(AppDependencies::standardLocalization().languageCode(), std::string("en"));
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->countryCode,
             std::string("au"));
    QCOMPARE(countries.mark(0), std::string("oval"));

    countries.choose(1);  // unselected again; the kept country still carries the tick
    QCOMPARE(countries.mark(1), std::string("tick"));
    QVERIFY(countries.screen->doneButton->isEnabled());
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->name,
             std::string("Australia"));
}

void SelectCountryViewControllerTest::searchListsExactMatchesWhenEditingEnds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a whole name") << "France" << QStringList{"France"};
    QTest::newRow("part of a name lists nothing") << "Fra" << QStringList{};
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
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:1/", 1);  // nothing listens there
    QVERIFY(storeSampleUser());
    CountryScreen countries;
    QVERIFY(countries.shown);
    countries.choose(1);
    UiTestSupport::tap(*countries.screen->doneButton);
    QLabel* toast = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(toast = countries.screen->findChild<QLabel*>("toast"),
                             UiTestSupport::patienceMs);
    QCOMPARE(toast->text(), QString("You are offline, please check your connection."));
    QVERIFY(!countries.screen->doneButton->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!countries.screen->spinner->isAnimating());
    QVERIFY(countries.events.empty());
    QVERIFY(standin.output().find("get-") == std::string::npos);
    QCOMPARE(UserSelectedCountry(UserDefaults::standard()).countryModel()->name,
             std::string("Germany"));
}

void SelectCountryViewControllerTest::doneDownloadsTheCatalogueThenReports() {
    QVERIFY_STANDIN(standin);
    QVERIFY(storeSampleUser());
    std::vector<std::string> posted;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        "didCountrySelect", [&](const Notification& notification) {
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
    QCOMPARE(spins.size(), 2);
    QCOMPARE(spins.at(0).at(0).toBool(), true);
    QCOMPARE(spins.at(1).at(0).toBool(), false);
    QVERIFY(!countries.screen->spinner->isAnimating());
    QVERIFY(!countries.screen->doneButton->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(posted, std::vector<std::string>{"Germany"});
    // Done leads on once every reply is written and "lastUpdate" stamped.
    QVERIFY(UserDefaults::standard().string("lastUpdate"));
    QVERIFY(standin.output().find("get-price-data") != std::string::npos);
    NotificationCenter::defaultCenter().removeObserver(observer);
}

VELMORA_UI_TEST_MAIN(SelectCountryViewControllerTest)
#include "SelectCountryViewControllerTest.moc"
