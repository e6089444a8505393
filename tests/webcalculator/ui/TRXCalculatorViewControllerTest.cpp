#include <signal.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>

#include "StandinStart.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "platform/FileLocations.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ShareMenu.h"
#include "platform/ui/TableView.h"
#include "session/LocalizationSystem.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeTableViewCell.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "webcalculator/ui/PageChannel.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"
#include "webcalculator/ui/WebCalculatorPageLink.h"
#include "webcalculator/ui/WebCalculatorProcess.h"
#include "webcalculator/ui/page/TRXCalculatorPageWindow.h"
#include "webcalculator/ui/page/WKDownloadHelper.h"

// The web calculator screen over its page, offscreen, against the stand-in's calculator page.
// Most tests run the page in this process, on one end of the same local socket that the page
// process has (InProcessPage), so that they can look into the page; those of the page process
// itself start it. The engine is slow to start on a loaded machine: every wait is on a state
// or a signal, with a generous deadline.

namespace fs = std::filesystem;
using UiTestSupport::tap;

namespace {

constexpr int deadline = 60000;
constexpr const char* sampleAddress = "anna.berger@velmora-demo.com";

LoginUser sampleUser(const std::string& address = sampleAddress) {
    auto user = decodeLoginUser(TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                                      (std::string(sampleAddress) + ".json")));
    if (!user) return {};
    user->data.email = address;
    return *user;
}

void signedInToFrance(const std::string& address = sampleAddress) {
    UserDefaults& defaults = UserDefaults::standard();
    UserAuthorization(defaults).saveUser(sampleUser(address));
    UserAuthorization(defaults).setAuthrozied(true);
    UserSelectedCountry(defaults).setSelectedCountry("France");
    UserSelectedCountry(defaults).setCountryModel({"France", true, true, "fr", "€"});
}

QString text(const char* code, const char* key) {
    const auto table = StringTable::forLanguage(code);
    const std::string* found = table ? table->find(key) : nullptr;
    return found ? QString::fromStdString(*found) : QString();
}

// What a script run in the page gives, as text.
QString evaluate(QWebEnginePage* page, const QString& script) {
    auto answer = std::make_shared<std::optional<QString>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = value.toString(); });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, deadline)) return "(none)";
    return **answer;
}

QString html(QWebEnginePage* page) {
    auto answer = std::make_shared<std::optional<QString>>();
    page->toHtml([answer](const QString& value) { *answer = value; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, deadline)) return "(none)";
    return **answer;
}

// What a test logged, one line after another, for a failure's message.
std::string joined(const Log::Capture& log) {
    std::string text;
    for (const auto& line : log.lines())
        text += line + "\n";
    return text;
}

bool isFreshDownloadFolder(const fs::path& folder) {
    static const std::regex uuid(
        "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    return folder.parent_path() == FileLocations::temporary() &&
           std::regex_match(folder.filename().string(), uuid);
}

// The downloads under the temporary folder (the HTTP client keeps its certificate
// bundle there too).
QStringList downloadsUnder(const fs::path& folder) {
    QStringList files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "ca-bundle.pem")
            files << QString::fromStdString(entry.path().string());
    }
    return files;
}

// The page as the page process runs it, in this process: its window on one end of a local
// socket, the screen's link on the other.
class InProcessPage final : public WebCalculatorPageLink {
public:
    InProcessPage() {
        const auto ends = PageChannel::socketPair();
        appEnd = new PageChannel(ends->first, this);
        pageEnd = new PageChannel(ends->second, this);
        window = std::make_unique<TRXCalculatorPageWindow>(*pageEnd);
    }

    PageChannel& channel() override { return *appEnd; }

    PageChannel* appEnd;
    PageChannel* pageEnd;
    std::unique_ptr<TRXCalculatorPageWindow> window;
};

// The screen alone on a navigation stack without its bar, as the tab coordinator shows it,
// given its texts and its view model over the stored values, its page in this process.
struct Calculator {
    NavigationController window;
    TRXCalculatorViewController* screen = new TRXCalculatorViewController;
    QPointer<InProcessPage> inProcess;
    QSignalSpy loaded{screen, &TRXCalculatorViewController::pageLoaded};
    int backs = 0;
    bool shown = false;

    explicit Calculator(
        std::chrono::milliseconds limit = TRXCalculatorViewModel::defaultTimeoutInterval) {
        screen->setTexts(UiTestSupport::standardTexts());
        screen->viewModel = std::make_unique<TRXCalculatorViewModel>(
            UserDefaults::standard(), HttpTransport::shared(), limit);
        screen->startPage = [this] {
            auto page = std::make_unique<InProcessPage>();
            inProcess = page.get();
            return page;
        };
        screen->didPressBack = [this] { ++backs; };
        window.setNavigationBarHidden(true);
        window.pushViewController(screen, false);
        shown = UiTestSupport::showPhoneSized(window);
    }

    // Whether the first page load succeeded, once it has ended.
    bool loadSucceeded() {
        if (!QTest::qWaitFor([this] { return !loaded.isEmpty(); }, deadline)) return false;
        return loaded.first().first().toBool();
    }

    TRXCalculatorPageWindow& pageWindow() const { return *inProcess->window; }
    QWebEnginePage* page() const { return pageWindow().webview->page(); }
    WKDownloadHelper& downloadHelper() const { return *pageWindow().downloadHelper; }

    // Clicks a link of the page and waits for the share menu of what it downloads.
    QString download(const char* link) {
        return downloadBy(QString("document.getElementById('%1').click(); 'clicked'").arg(link));
    }

    // The file `link` downloads in the web view, then the one it downloads separately.
    std::pair<QString, QString> downloadBothWays(const char* link) {
        const QString inView = download(link);
        downloadHelper().webViewCanDownload = false;
        return {inView, download(link)};
    }

    // Follows `href` as a link of the page would (a script's click, without a gesture of
    // the user), and waits for the share menu of what it downloads.
    QString downloadFrom(const QString& href) { return downloadBy(clickScript(href)); }

    void follow(const QString& href) { evaluate(page(), clickScript(href)); }

    // Adds a link to `href` across the page's width at `top` and taps it with a real click,
    // as the user would; whether the link could be placed.
    bool tapLink(const QString& href, int top) {
        const QString place = evaluate(
            page(), QString("var a = document.createElement('a'); a.href = '%1'; "
                            "a.textContent = 'link'; a.style = 'position:fixed;left:0;top:%2px;"
                            "width:100%;height:100px;display:block;z-index:9'; "
                            "document.body.appendChild(a); var r = a.getBoundingClientRect(); "
                            "(r.left + r.width / 2) + ',' + (r.top + r.height / 2)")
                        .arg(href)
                        .arg(top));
        const QStringList xy = place.split(',');
        QWidget* view = pageWindow().webview->focusProxy();
        if (xy.size() != 2 || !view) return false;
        QTest::mouseClick(view, Qt::LeftButton, {},
                          QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())));
        return true;
    }

    static QString clickScript(const QString& href) {
        return QString(
                   "var a = document.createElement('a'); a.href = '%1'; "
                   "document.body.appendChild(a); a.click(); 'clicked'")
            .arg(href);
    }

    QString downloadBy(const QString& script) {
        if (screen->shareMenu) screen->shareMenu->close();
        if (!QTest::qWaitFor([this] { return !screen->shareMenu; }, deadline)) return {};
        evaluate(page(), script);
        const bool shown = QTest::qWaitFor(
            [this] { return screen->shareMenu && screen->shareMenu->isVisible(); }, deadline);
        return shown ? screen->shareMenu->filePath() : QString();
    }

    bool hasSessionCookie() const {
        for (const auto& cookie : downloadHelper().cookies()) {
            if (cookie.name() == "velmora_trx_session") return true;
        }
        return false;
    }

    bool pageIsEmpty() { return !html(page()).contains("TRX calculator"); }
};

// The stand-in, a user signed in to France, and the screen with its page loaded.
struct LoadedPage {
    explicit LoadedPage(std::vector<std::string> faults = {}) : standin(std::move(faults)) {
        signedInToFrance();
        calculator = std::make_unique<Calculator>();
        loaded = standin.running() && calculator->shown && calculator->loadSucceeded();
    }

    StandinProcess standin;
    std::unique_ptr<Calculator> calculator;
    bool loaded = false;
};

// Stands in for the desktop's handler of a URL scheme.
class DesktopHandler final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TRXCalculatorViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void pageLoadsSignedInAndItsPdfLandsInAFreshFolderWithTheShareMenu();
    void withoutWebViewDownloadsThePdfIsFetchedWithTheViewsCookies();
    void namesThatClimbOutOfTheFolderStayInIt();
    void aWebViewDownloadThatFailsIsOnlyLogged();
    void aServerWithAnUntrustedCertificateIsRefused();
    void aBundledCertificateIsTrustedOnlyWhereItIsValid_data();
    void aBundledCertificateIsTrustedOnlyWhereItIsValid();
    void thePageStaysOnTheCalculatorsHostOverHttps_data();
    void thePageStaysOnTheCalculatorsHostOverHttps();
    void aLinkOfAnUnknownSchemeNeverReachesTheDesktop();
    void onlyAPdfIsDownloadedAndAlwaysUnderThePdfExtension_data();
    void onlyAPdfIsDownloadedAndAlwaysUnderThePdfExtension();
    void theDownloadFoldersGoWithTheScreen();
    void offlineThePageStaysEmptyAndTheSpinnerStops();
    void aLoadPastItsTimeLimitIsStopped();
    void aServiceHostThatFormsNoUrlLoadsNothing();
    void escapeInThePageGoesBackAndTabLeavesItForTheAppsControls();
    void whatThePageSaysIsCheckedBeforeTheAppActs_data();
    void whatThePageSaysIsCheckedBeforeTheAppActs();
    void productSelectionOpensTheCalculatorWhichLeadsToTheProfileAndBack();
    void aPageKilledWhileLoadingLeavesTheAppOnTheProductScreenSayingWhy_data();
    void aPageKilledWhileLoadingLeavesTheAppOnTheProductScreenSayingWhy();
    void aPageProcessThatCannotStartOrEndsUnaskedEndsTheScreen_data();
    void aPageProcessThatCannotStartOrEndsUnaskedEndsTheScreen();
};

void TRXCalculatorViewControllerTest::
    pageLoadsSignedInAndItsPdfLandsInAFreshFolderWithTheShareMenu() {
    QVERIFY_STANDIN(standin);
    signedInToFrance();
    Calculator calculator;
    QVERIFY(calculator.shown);
    QVERIFY(calculator.screen->spinner->isAnimating());

    QVERIFY(calculator.loadSucceeded());
    QTRY_VERIFY_WITH_TIMEOUT(!calculator.screen->spinner->isAnimating(), deadline);
    QCOMPARE(calculator.page()->url().toString(),
             QString("https://%1/vl/trx-login?email=%2&country_id=fr")
                 .arg(QString::fromStdString(standin.host()), sampleAddress));
    QCOMPARE(evaluate(calculator.page(), "document.getElementById('user').textContent"),
             QString(sampleAddress));
    QCOMPARE(evaluate(calculator.page(), "document.getElementById('country').textContent"),
             QString("fr"));
    UiTestSupport::screenshot(calculator.window, "TRXCalculatorViewController");

    const QString file = calculator.download("report");
    QVERIFY(!file.isEmpty());
    const fs::path path = file.toStdString();
    QCOMPARE(QString::fromStdString(path.filename().string()), QString("TRX-Report.pdf"));
    QVERIFY(isFreshDownloadFolder(path.parent_path()));
    QCOMPARE(calculator.downloadHelper().fileDestinationURL, std::optional(file));
    QCOMPARE(TestSupport::readFile(path).substr(0, 5), std::string("%PDF-"));
    // For the user alone, whatever mode the engine gave the finished file.
    QVERIFY(fs::status(path).permissions() == (fs::perms::owner_read | fs::perms::owner_write));
    QVERIFY(fs::status(path.parent_path()).permissions() == fs::perms::owner_all);
    QCOMPARE(calculator.screen->shareMenu->actions().size(), 4);

    // A second download goes into a folder of its own.
    const QString again = calculator.download("report");
    QVERIFY(!again.isEmpty());
    QVERIFY(fs::path(again.toStdString()).parent_path() != path.parent_path());
    QVERIFY(fs::exists(path));
}

void TRXCalculatorViewControllerTest::withoutWebViewDownloadsThePdfIsFetchedWithTheViewsCookies() {
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    calculator.downloadHelper().webViewCanDownload = false;
    // The page's session cookie, which the stand-in's PDF needs, has reached the store.
    QTRY_VERIFY_WITH_TIMEOUT(calculator.hasSessionCookie(), deadline);

    const QString file = calculator.download("report");
    QVERIFY(!file.isEmpty());
    const fs::path path = file.toStdString();
    // The name the header gives, without its quotation marks.
    QCOMPARE(QString::fromStdString(path.filename().string()), QString("TRX-Report.pdf"));
    QVERIFY(isFreshDownloadFolder(path.parent_path()));
    QCOMPARE(TestSupport::readFile(path).substr(0, 5), std::string("%PDF-"));
    QVERIFY(page.standin.output().find("GET /vl/trx-report.pdf 200") != std::string::npos);
}

void TRXCalculatorViewControllerTest::namesThatClimbOutOfTheFolderStayInIt() {
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    QTRY_VERIFY_WITH_TIMEOUT(calculator.hasSessionCookie(), deadline);

    const auto [inView, separate] = calculator.downloadBothWays("unsafeReport");
    QVERIFY(!inView.isEmpty());
    QVERIFY(!separate.isEmpty());
    QCOMPARE(QString::fromStdString(fs::path(separate.toStdString()).filename().string()),
             QString("TRX-Unsafe.pdf"));
    for (const QString& file : {inView, separate}) {
        const fs::path path = file.toStdString();
        QVERIFY2(isFreshDownloadFolder(path.parent_path()), qPrintable(file));
        QVERIFY(path.filename().string().find("TRX-Unsafe.pdf") != std::string::npos);
    }
    // Nowhere else under the test's folders is there such a file.
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TestSupport::home().parent_path())) {
        if (entry.path().filename().string().find("TRX-Unsafe") == std::string::npos) continue;
        ++found;
        QVERIFY2(isFreshDownloadFolder(entry.path().parent_path()), entry.path().c_str());
    }
    QCOMPARE(found, 2);
}

void TRXCalculatorViewControllerTest::aWebViewDownloadThatFailsIsOnlyLogged() {
    Log::Capture log;
    LoadedPage page({"--fault", "trx-report.pdf=truncated"});
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;

    evaluate(calculator.page(), "document.getElementById('report').click(); 'clicked'");
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("error while downloading file "), deadline);
    QVERIFY(!calculator.screen->shareMenu);
    // What had arrived of it is gone again.
    QVERIFY(calculator.downloadHelper().fileDestinationURL);
    QTRY_VERIFY2_WITH_TIMEOUT(downloadsUnder(FileLocations::temporary()).isEmpty(),
                              qPrintable(downloadsUnder(FileLocations::temporary()).join(", ")),
                              deadline);
    QVERIFY(!calculator.screen->findChild<QLabel*>("toast"));
}

void TRXCalculatorViewControllerTest::aServerWithAnUntrustedCertificateIsRefused() {
    QVERIFY_STANDIN(standin);
    // Trusted is another certificate than the one the stand-in presents.
    setenv("VELMORA_CA_BUNDLE", StandinProcess::otherCertificate().c_str(), 1);
    signedInToFrance();
    Log::Capture log;
    Calculator calculator;
    QVERIFY(calculator.shown);

    QVERIFY(!calculator.loadSucceeded());
    QTRY_VERIFY_WITH_TIMEOUT(!calculator.screen->spinner->isAnimating(), deadline);
    QVERIFY(log.contains("The web calculator's certificate was refused for 127.0.0.1"));
    auto* toast = calculator.screen->findChild<QLabel*>("toast");
    QVERIFY(toast);
    QCOMPARE(toast->text(), text("en", TRXCalculatorViewController::certificateRefusedKey));
    QVERIFY(calculator.pageIsEmpty());
    QVERIFY(standin.output().find("GET /vl/trx-login") == std::string::npos);
}

void TRXCalculatorViewControllerTest::aBundledCertificateIsTrustedOnlyWhereItIsValid_data() {
    using Refused = StandinProcess::Refused;
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("host");
    // The reason of the refusal, as OpenSSL names it; empty where the page loads.
    QTest::addColumn<QString>("refusal");
    const auto path = [](const fs::path& file) { return QString::fromStdString(file.string()); };
    const QString trusted = path(StandinProcess::certificate());
    QTest::newRow("aValidCertificateForTheAddressLoads") << trusted << "127.0.0.1"
                                                         << "";
    QTest::newRow("aValidCertificateForTheNameLoads") << trusted << "localhost"
                                                      << "";
    QTest::newRow("anExpiredCertificateIsRefused")
        << path(StandinProcess::refusedCertificate(Refused::expired)) << "127.0.0.1"
        << "certificate has expired";
    QTest::newRow("aCertificateForAnotherHostIsRefusedAtTheAddress")
        << path(StandinProcess::refusedCertificate(Refused::otherHost)) << "127.0.0.1"
        << "IP address mismatch";
    QTest::newRow("aCertificateForAnotherHostIsRefusedAtTheName")
        << path(StandinProcess::refusedCertificate(Refused::otherHost)) << "localhost"
        << "hostname mismatch";
    QTest::newRow("aCertificateForClientsOnlyIsRefused")
        << path(StandinProcess::refusedCertificate(Refused::clientOnly)) << "127.0.0.1"
        << "unsuitable certificate purpose";
}

// Every certificate the stand-in may present is in the trusted bundle; the engine names
// only its missing authority, and the rest is for the screen to find.
void TRXCalculatorViewControllerTest::aBundledCertificateIsTrustedOnlyWhereItIsValid() {
    QFETCH(QString, certificate);
    QFETCH(QString, host);
    QFETCH(QString, refusal);
    QVERIFY_STANDIN(standin, StandinProcess::presenting(certificate.toStdString()));
    const fs::path bundle = TestSupport::home() / "bundle.pem";
    std::string bundled;
    for (const auto& kind : {StandinProcess::Refused::expired, StandinProcess::Refused::otherHost,
                             StandinProcess::Refused::clientOnly}) {
        bundled += TestSupport::readFile(StandinProcess::refusedCertificate(kind));
    }
    TestSupport::writeFile(bundle, bundled + TestSupport::readFile(StandinProcess::certificate()));
    setenv("VELMORA_CA_BUNDLE", bundle.c_str(), 1);
    const std::string port = standin.host().substr(standin.host().find(':'));
    setenv("VELMORA_SERVICE_HOST", (host.toStdString() + port).c_str(), 1);
    signedInToFrance();
    Log::Capture log;
    Calculator calculator;
    QVERIFY(calculator.shown);

    const bool loaded = calculator.loadSucceeded();
    QTRY_VERIFY_WITH_TIMEOUT(!calculator.screen->spinner->isAnimating(), deadline);
    if (refusal.isEmpty()) {
        QVERIFY2(loaded, joined(log).c_str());
        QCOMPARE(evaluate(calculator.page(), "document.getElementById('country').textContent"),
                 QString("fr"));
        return;
    }
    QVERIFY(!loaded);
    const QString line =
        QString("The web calculator's certificate was refused for %1: %2").arg(host, refusal);
    QVERIFY2(log.contains(line.toStdString()), joined(log).c_str());
    QVERIFY(calculator.screen->findChild<QLabel*>("toast"));
    QVERIFY(calculator.pageIsEmpty());
    QVERIFY(standin.output().find("GET /vl/trx-login") == std::string::npos);
}

void TRXCalculatorViewControllerTest::thePageStaysOnTheCalculatorsHostOverHttps_data() {
    QTest::addColumn<QString>("href");  // {port}, {probePort}: the stand-in's two ports
    QTest::addColumn<bool>("allowed");
    QTest::newRow("theCalculatorsOwnPagesAreAllowed")
        << "/vl/trx-login?email=a@b.c&country_id=de" << true;
    QTest::newRow("anotherHostIsRefused")
        << "https://localhost:{port}/vl/trx-login?email=a@b.c&country_id=de" << false;
    QTest::newRow("anotherPortIsRefused") << "https://127.0.0.1:{probePort}/" << false;
    QTest::newRow("plainHttpIsRefused") << "http://127.0.0.1:{probePort}/" << false;
    QTest::newRow("plainHttpOnTheSamePortIsRefused")
        << "http://127.0.0.1:{port}/vl/trx-login?email=a@b.c&country_id=de" << false;
}

void TRXCalculatorViewControllerTest::thePageStaysOnTheCalculatorsHostOverHttps() {
    QFETCH(QString, href);
    QFETCH(bool, allowed);
    Log::Capture log;
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    const QUrl home = calculator.page()->url();
    const std::string host = page.standin.host();
    const QUrl probe(QString::fromStdString(page.standin.probeUrl()));
    href.replace("{port}", QString::fromStdString(host.substr(host.find(':') + 1)))
        .replace("{probePort}", QString::number(probe.port()));

    calculator.follow(href);
    if (allowed) {
        QTRY_COMPARE_WITH_TIMEOUT(calculator.loaded.size(), 2, deadline);
        QVERIFY(calculator.loaded.last().first().toBool());
        QCOMPARE(evaluate(calculator.page(), "document.getElementById('country').textContent"),
                 QString("de"));
        QVERIFY(!log.contains("refused to go to"));
        return;
    }
    // Refused before any request, so that nothing of it reaches a server.
    const std::string logged =
        "The web calculator refused to go to " +
        QUrl(href).toString(QUrl::RemovePath | QUrl::RemoveQuery).toStdString() + "/";
    QTRY_VERIFY2_WITH_TIMEOUT(log.contains(logged), joined(log).c_str(), deadline);
    QCOMPARE(calculator.page()->url(), home);
    QCOMPARE(evaluate(calculator.page(), "document.getElementById('country').textContent"),
             QString("fr"));
    const std::string output = page.standin.output();
    QVERIFY(output.find("GET /vl/trx-login") == output.rfind("GET /vl/trx-login"));
    QVERIFY(output.find("count probe") == std::string::npos);
}

// A click of the user's own, which the engine would let hand the link to the desktop.
// The page makes no sound of a link it drops; a second link, to another host, is the mark
// that the first one has been dealt with (the engine takes the user's clicks in order).
void TRXCalculatorViewControllerTest::aLinkOfAnUnknownSchemeNeverReachesTheDesktop() {
    DesktopHandler desktop;
    QDesktopServices::setUrlHandler("velmoraprobe", &desktop, "open");
    Log::Capture log;
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    const std::string host = page.standin.host();
    const QString elsewhere = QString("https://localhost:%1/vl/")
                                  .arg(QString::fromStdString(host.substr(host.find(':') + 1)));

    QVERIFY(calculator.tapLink("velmoraprobe:open?x=1", 0));
    QVERIFY(calculator.tapLink(elsewhere, 120));
    QTRY_VERIFY2_WITH_TIMEOUT(
        !desktop.opened.isEmpty() ||
            log.contains("The web calculator refused to go to " + elsewhere.toStdString()),
        joined(log).c_str(), deadline);
    QDesktopServices::unsetUrlHandler("velmoraprobe");
    QCOMPARE(desktop.opened, QList<QUrl>());
    QCOMPARE(evaluate(calculator.page(), "document.getElementById('country').textContent"),
             QString("fr"));
}

void TRXCalculatorViewControllerTest::onlyAPdfIsDownloadedAndAlwaysUnderThePdfExtension_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");  // empty: refused
    QTest::newRow("aPdfNamedAsAPageIsWrittenAsAPdf") << "application/pdf"
                                                     << "report.html"
                                                     << "report.html.pdf";
    QTest::newRow("thePdfTypeInCapitalsWithParametersIsAPdf") << "Application/PDF; charset=binary"
                                                              << "TRX.pdf"
                                                              << "TRX.pdf";
    QTest::newRow("aTypeThatOnlyContainsPdfIsRefused") << "application/x-pdf-viewer"
                                                       << "launcher.desktop"
                                                       << "";
    QTest::newRow("aPageSentAsAnAttachmentIsRefused") << "text/html"
                                                      << "report.pdf"
                                                      << "";
}

void TRXCalculatorViewControllerTest::onlyAPdfIsDownloadedAndAlwaysUnderThePdfExtension() {
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, written);
    Log::Capture log;
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    const QString href = "/vl/trx-file?type=" + QUrl::toPercentEncoding(type) +
                         "&name=" + QUrl::toPercentEncoding(name);
    if (!written.isEmpty()) {
        const QString file = calculator.downloadFrom(href);
        QVERIFY2(!file.isEmpty(), joined(log).c_str());
        const fs::path path = file.toStdString();
        QCOMPARE(QString::fromStdString(path.filename().string()), written);
        QVERIFY(isFreshDownloadFolder(path.parent_path()));
        QCOMPARE(TestSupport::readFile(path).substr(0, 5), std::string("%PDF-"));
        return;
    }
    calculator.follow(href);
    QTRY_VERIFY2_WITH_TIMEOUT(log.contains("The web calculator's download of https://"),
                              joined(log).c_str(), deadline);
    QVERIFY(log.contains("(" + type.toStdString() + ") was refused"));
    QVERIFY(!calculator.screen->shareMenu);
    QCOMPARE(downloadsUnder(FileLocations::temporary()), QStringList());
}

void TRXCalculatorViewControllerTest::theDownloadFoldersGoWithTheScreen() {
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    QTRY_VERIFY_WITH_TIMEOUT(calculator.hasSessionCookie(), deadline);
    const auto [inView, separate] = calculator.downloadBothWays("report");
    QVERIFY(!inView.isEmpty());
    QVERIFY(!separate.isEmpty());

    page.calculator.reset();
    for (const QString& file : {inView, separate})
        QVERIFY2(!fs::exists(fs::path(file.toStdString()).parent_path()), qPrintable(file));
    QCOMPARE(downloadsUnder(FileLocations::temporary()), QStringList());
}

void TRXCalculatorViewControllerTest::offlineThePageStaysEmptyAndTheSpinnerStops() {
    {
        // Its port is free again once it has stopped: nothing answers there.
        QVERIFY_STANDIN(stopped);
    }
    signedInToFrance();
    Calculator calculator;
    QVERIFY(calculator.shown);
    QVERIFY(!calculator.loadSucceeded());
    QTRY_VERIFY_WITH_TIMEOUT(!calculator.screen->spinner->isAnimating(), deadline);
    QVERIFY(calculator.pageIsEmpty());
    QVERIFY(!calculator.screen->findChild<QLabel*>("toast"));
}

void TRXCalculatorViewControllerTest::aLoadPastItsTimeLimitIsStopped() {
    QVERIFY_STANDIN(standin, {"--fault", "trx-login=delay:120000"});
    signedInToFrance();
    Log::Capture log;
    Calculator calculator(std::chrono::milliseconds(300));
    QVERIFY(calculator.shown);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("The web calculator did not load in time"), deadline);
    QVERIFY(!calculator.screen->spinner->isAnimating());
    QVERIFY(!calculator.loadSucceeded());
    QVERIFY(calculator.pageIsEmpty());
}

void TRXCalculatorViewControllerTest::aServiceHostThatFormsNoUrlLoadsNothing() {
    QVERIFY_STANDIN(standin);
    setenv("VELMORA_SERVICE_HOST", "velmora service.test", 1);
    signedInToFrance();
    Calculator calculator;
    QVERIFY(calculator.shown);
    QTRY_VERIFY_WITH_TIMEOUT(!calculator.screen->spinner->isAnimating(), deadline);
    QVERIFY(!calculator.screen->pageLink);
    QVERIFY(!calculator.inProcess);
    QVERIFY(calculator.loaded.isEmpty());
}

// Escape and Tab are the page's own keys while it has the keyboard; the page hands them to the
// app, which goes back, or on to its controls.
void TRXCalculatorViewControllerTest::escapeInThePageGoesBackAndTabLeavesItForTheAppsControls() {
    LoadedPage page;
    QVERIFY(page.loaded);
    Calculator& calculator = *page.calculator;
    TRXCalculatorPageWindow& pageWindow = calculator.pageWindow();
    QTRY_VERIFY_WITH_TIMEOUT(pageWindow.isVisible(), deadline);
    QCOMPARE(pageWindow.windowTitle(),
             QtText::of(UiTestSupport::standardTexts(), "Product.TRX.Calculator"));
    QCOMPARE(pageWindow.webview->accessibleName(), pageWindow.windowTitle());
    QWidget* view = pageWindow.webview->focusProxy();
    QVERIFY(view);
    auto focusedIn = [&](const char* id) {
        return QTest::qWaitFor(
            [&] { return evaluate(calculator.page(), "document.activeElement.id") == id; },
            deadline);
    };

    auto pageHasTheKeyboard = [&] {
        pageWindow.activateWindow();
        return QTest::qWaitForWindowActive(&pageWindow, deadline);
    };
    QWidget* const back = calculator.screen->backButton;
    QWidget* const profile = calculator.screen->profileButton;

    // While the app has the keyboard, a key that reaches the page (on X the pointer's window
    // has it) is the app's.
    calculator.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window, deadline));
    back->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(calculator.window.focusWidget(), profile, deadline);

    // Tab past the page's last link: the app's first control; Shift+Tab before its first
    // link: the app's last control before the page.
    QVERIFY(pageHasTheKeyboard());
    evaluate(calculator.page(), "document.getElementById('plainHttp').focus(); 'focused'");
    QVERIFY(focusedIn("plainHttp"));
    QTest::keyClick(view, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(calculator.window.focusWidget(), back, deadline);
    QVERIFY(QTest::qWaitForWindowActive(&calculator.window, deadline));
    QVERIFY(pageHasTheKeyboard());
    evaluate(calculator.page(), "document.getElementById('report').focus(); 'focused'");
    QVERIFY(focusedIn("report"));
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(calculator.window.focusWidget(), profile, deadline);

    // Escape in the page goes back.
    QVERIFY(pageHasTheKeyboard());
    QCOMPARE(calculator.backs, 0);
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(calculator.backs, 1, deadline);
}

void TRXCalculatorViewControllerTest::whatThePageSaysIsCheckedBeforeTheAppActs_data() {
    QTest::addColumn<QString>("said");  // {folder}: the spare folder the screen gave
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("logged");
    QTest::newRow("aFileWrittenInTheSpareFolderIsOffered")
        << R"({"kind":"destinationTaken","path":"{folder}/TRX.pdf"}
{"kind":"downloaded","path":"{folder}/TRX.pdf"})"
        << true << "";
    QTest::newRow("aFileOutsideTheDownloadFoldersIsNotOffered")
        << R"({"kind":"downloaded","path":"{home}/secret.pdf"})" << false
        << "offered a file that is not one of its downloads";
    QTest::newRow("aDestinationThatClimbsOutOfTheSpareFolderIsRefused")
        << R"({"kind":"destinationTaken","path":"{folder}/../TRX.pdf"}
{"kind":"downloaded","path":"{folder}/../TRX.pdf"})"
        << false << "named a download it was given no place for";
    QTest::newRow("aFileOfAnotherKindIsRefused")
        << R"({"kind":"destinationTaken","path":"{folder}/run.desktop"}
{"kind":"downloaded","path":"{folder}/run.desktop"})"
        << false << "named a download it was given no place for: ";
    QTest::newRow("aLinkInPlaceOfTheDownloadIsNotOffered")
        << R"({"kind":"destinationTaken","path":"{folder}/link.pdf"}
{"kind":"downloaded","path":"{folder}/link.pdf"})"
        << false << "offered a file that is not one of its downloads";
    QTest::newRow("aFetchOffTheCalculatorsHostIsRefused")
        << R"({"kind":"fetch","url":"https://elsewhere.test/x.pdf","mimeType":"application/pdf","cookies":[]})"
        << false
        << "asked for a download that is not the calculator's: https://elsewhere.test/x.pdf";
    QTest::newRow("aLineThatIsNoMessageIsDropped")
        << "downloaded {home}/secret.pdf" << false << "channel dropped a line: the line is no JSON";
}

// The page process is another program: the screen offers only files that arrived in the
// folders it gave, fetches only from the calculator's host, and drops what is no message.
void TRXCalculatorViewControllerTest::whatThePageSaysIsCheckedBeforeTheAppActs() {
    QFETCH(QString, said);
    QFETCH(bool, offered);
    QFETCH(QString, logged);
    signedInToFrance();
    Log::Capture log;
    // A page that says what the row says, over the same socket as the page process.
    struct ScriptedPage final : WebCalculatorPageLink {
        ScriptedPage() {
            const auto ends = PageChannel::socketPair();
            appEnd = new PageChannel(ends->first, this);
            pageEnd = ends->second;
        }
        ~ScriptedPage() override { ::close(pageEnd); }
        PageChannel& channel() override { return *appEnd; }
        PageChannel* appEnd;
        int pageEnd;
    };
    QPointer<ScriptedPage> scripted;
    NavigationController window;
    auto* screen = new TRXCalculatorViewController;
    screen->setTexts(UiTestSupport::standardTexts());
    screen->viewModel =
        std::make_unique<TRXCalculatorViewModel>(UserDefaults::standard(), HttpTransport::shared());
    screen->startPage = [&scripted] {
        auto page = std::make_unique<ScriptedPage>();
        scripted = page.get();
        return page;
    };
    window.pushViewController(screen, false);
    QVERIFY(UiTestSupport::showPhoneSized(window));
    QVERIFY(scripted);

    // What the screen sent: the page to open, then the spare folder.
    PageChannel page(::dup(scripted->pageEnd));
    QList<PageMessage> heard;
    connect(&page, &PageChannel::received, [&heard](const PageMessage& m) { heard << m; });
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, deadline);
    QCOMPARE(heard[0].kind, PageMessage::Kind::open);
    QCOMPARE(heard[1].kind, PageMessage::Kind::folder);
    const QString folder = QString::fromStdString(heard[1].path);
    QVERIFY(isFreshDownloadFolder(heard[1].path));
    const fs::path secret = TestSupport::home() / "secret.pdf";
    TestSupport::writeFile(secret, "%PDF- secret");
    TestSupport::writeFile(fs::path(folder.toStdString()) / "TRX.pdf", "%PDF-");
    TestSupport::writeFile(fs::path(folder.toStdString()).parent_path() / "TRX.pdf", "%PDF-");
    fs::create_symlink(secret, fs::path(folder.toStdString()) / "link.pdf");

    said.replace("{folder}", folder)
        .replace("{home}", QString::fromStdString(TestSupport::home().string()));
    const QByteArray lines = said.toUtf8() + "\n";
    QCOMPARE(::write(scripted->pageEnd, lines.data(), std::size_t(lines.size())),
             ssize_t(lines.size()));
    if (offered) {
        QTRY_VERIFY_WITH_TIMEOUT(screen->shareMenu && screen->shareMenu->isVisible(), deadline);
        QCOMPARE(screen->shareMenu->filePath(), folder + "/TRX.pdf");
        QVERIFY(fs::status(folder.toStdString() + "/TRX.pdf").permissions() ==
                (fs::perms::owner_read | fs::perms::owner_write));
        // A fresh spare folder for the next download.
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 3, deadline);
        QCOMPARE(heard[2].kind, PageMessage::Kind::folder);
        QVERIFY(heard[2].path != heard[1].path);
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log.contains(logged.toStdString()), joined(log).c_str(), deadline);
    QVERIFY(!screen->shareMenu);
}

void TRXCalculatorViewControllerTest::
    productSelectionOpensTheCalculatorWhichLeadsToTheProfileAndBack() {
    QVERIFY_STANDIN(standin);
    signedInToFrance();
    AppDependencies::standardLocalization().setLanguage("fr");
    UiTestSupport::App app;
    QVERIFY(app.shown);
    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    QVERIFY(tabs);
    HomeViewController* home = tabs->homeViewController;
    QTest::mouseClick(home->homeTableView->cellForRow(0), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    FlexibleUreteroscopyViewController* products = home->flexibleUreteroscopyViewController;
    QTRY_VERIFY(products->isVisible());
    QCOMPARE(products->trxCalculatorButton->text(), text("fr", "Product.TRX.Calculator"));
    UiTestSupport::screenshot(app.window, "FlexibleUreteroscopyViewController-TRX");

    tap(*products->trxCalculatorButton);
    auto* calculator = app.waitForTop<TRXCalculatorViewController>();
    QVERIFY(calculator);
    // The page in a process of its own.
    auto* process = qobject_cast<WebCalculatorProcess*>(calculator->pageLink.get());
    QVERIFY(process);
    const qint64 pid = process->processId();
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!calculator->spinner->isAnimating(), deadline);
    QCOMPARE(calculator->lastLoad(), std::optional(true));
    QVERIFY(standin.output().find("GET /vl/trx-login 200") != std::string::npos);

    tap(*calculator->profileButton);
    auto* profile = app.waitForTop<LogoutViewController>();
    QVERIFY(profile);
    tap(*profile->backButton);
    QCOMPARE(app.waitForTop<TRXCalculatorViewController>(), calculator);
    QCOMPARE(process->processId(), pid);
    tap(*calculator->backButton);
    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    // Leaving the screen ends its page process.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(pid), 0) != 0, deadline);
}

void TRXCalculatorViewControllerTest::
    aPageKilledWhileLoadingLeavesTheAppOnTheProductScreenSayingWhy_data() {
    QTest::addColumn<QString>("language");
    for (const char* code : {"en", "fr", "de", "es"})
        QTest::newRow(code) << QString(code);
}

// The page process dies while its page loads: the app stays, back on the product screen,
// and says why in its language; the web calculator opens again.
void TRXCalculatorViewControllerTest::
    aPageKilledWhileLoadingLeavesTheAppOnTheProductScreenSayingWhy() {
    QFETCH(QString, language);
    const fs::path letGo = TestSupport::home() / "let-trx-login-go";
    QVERIFY_STANDIN(standin, {"--fault", "trx-login=hold:" + letGo.string()});
    signedInToFrance();
    AppDependencies::standardLocalization().setLanguage(language.toStdString());
    Log::Capture log;
    UiTestSupport::App app;
    QVERIFY(app.shown);
    auto* tabs = app.waitForTop<CustomTabBarViewController>();
    QVERIFY(tabs);
    QTest::mouseClick(tabs->homeViewController->homeTableView->cellForRow(0), Qt::LeftButton,
                      Qt::NoModifier, QPoint(30, 30));
    FlexibleUreteroscopyViewController* products =
        tabs->homeViewController->flexibleUreteroscopyViewController;
    QTRY_VERIFY(products->isVisible());

    tap(*products->trxCalculatorButton);
    auto* calculator = app.waitForTop<TRXCalculatorViewController>();
    QVERIFY(calculator);
    auto* process = qobject_cast<WebCalculatorProcess*>(calculator->pageLink.get());
    QVERIFY(process && process->processId() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(standin.output().find("held trx-login") != std::string::npos,
                             deadline);
    QVERIFY(calculator->spinner->isAnimating());
    QCOMPARE(::kill(pid_t(process->processId()), SIGKILL), 0);

    QCOMPARE(app.waitForTop<CustomTabBarViewController>(), tabs);
    QVERIFY(products->isVisible());
    auto* toast = tabs->findChild<QLabel*>("toast");
    QVERIFY(toast);
    QCOMPARE(toast->text(),
             text(language.toLatin1().constData(), TRXCalculatorViewController::pageFailedKey));
    QVERIFY(log.contains("The web calculator's page process crashed"));
    UiTestSupport::screenshot(app.window, "TRXCalculatorViewController-PageEnded-" + language);

    // And it opens again, this time to its page.
    TestSupport::writeFile(letGo, "");
    tap(*products->trxCalculatorButton);
    calculator = app.waitForTop<TRXCalculatorViewController>();
    QVERIFY(calculator);
    QTRY_VERIFY_WITH_TIMEOUT(!calculator->spinner->isAnimating(), deadline);
    QCOMPARE(app.top<TRXCalculatorViewController>(), calculator);
}

void TRXCalculatorViewControllerTest::aPageProcessThatCannotStartOrEndsUnaskedEndsTheScreen_data() {
    QTest::addColumn<QString>("program");  // {missing}: a program that is not there
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("logged");
    QTest::newRow("aProgramThatIsNotThereFails")
        << "{missing}" << true << "The web calculator's page process cannot start";
    QTest::newRow("aProgramThatEndsInErrorFails")
        << "/bin/false" << true << "The web calculator's page process ended with status 1";
    QTest::newRow("aProgramThatCrashesFails")
        << "/bin/sh -c 'kill -SEGV $$'" << true << "The web calculator's page process crashed";
    QTest::newRow("aWindowItsUserClosedGoesBack")
        << "/bin/true" << false << "The web calculator's window was closed";
}

// Whatever becomes of the page process, the screen hears of it once and the app goes on: an
// end unasked is a failure, save the plain end of a page whose window its user closed.
void TRXCalculatorViewControllerTest::aPageProcessThatCannotStartOrEndsUnaskedEndsTheScreen() {
    QFETCH(QString, program);
    QFETCH(bool, failed);
    QFETCH(QString, logged);
    QVERIFY_STANDIN(standin);
    signedInToFrance();
    Log::Capture log;
    const fs::path script = TestSupport::home() / "page.sh";
    if (program == "{missing}") {
        program = QString::fromStdString((TestSupport::home() / "velmora-web-calculator").string());
    } else {
        TestSupport::writeFile(script, "#!/bin/sh\nexec " + program.toStdString() + "\n");
        fs::permissions(script, fs::perms::owner_all);
        program = QString::fromStdString(script.string());
    }
    NavigationController window;
    auto* screen = new TRXCalculatorViewController;
    screen->setTexts(UiTestSupport::standardTexts());
    screen->viewModel =
        std::make_unique<TRXCalculatorViewModel>(UserDefaults::standard(), HttpTransport::shared());
    screen->startPage = [program] {
        auto process = std::make_unique<WebCalculatorProcess>(program.toStdString());
        process->start();
        return process;
    };
    int fails = 0;
    int backs = 0;
    screen->didFail = [&fails] { ++fails; };
    screen->didPressBack = [&backs] { ++backs; };
    window.pushViewController(screen, false);
    QVERIFY(UiTestSupport::showPhoneSized(window));

    QTRY_COMPARE_WITH_TIMEOUT(fails + backs, 1, deadline);
    QCOMPARE(fails, failed ? 1 : 0);
    QVERIFY2(log.contains(logged.toStdString()), joined(log).c_str());
    QVERIFY(!screen->spinner->isAnimating());
}

VELMORA_UI_TEST_MAIN(TRXCalculatorViewControllerTest)
#include "TRXCalculatorViewControllerTest.moc"
