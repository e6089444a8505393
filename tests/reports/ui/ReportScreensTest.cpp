#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <filesystem>

#include "CatalogueFixture.h"
#include "PdfPages.h"
#include "SampleLoginUser.h"
#include "SampleReportInputs.h"
#include "SmallPdf.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "XlsxCells.h"
#include "calculation/LifeCycleDefaults.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/ui/CalculatorScreens.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ShareMenu.h"
#include "platform/ui/TableView.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/ReportInputsFile.h"
#include "reports/VelmoraFileManager.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFHistoryTableViewCell.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "reports/ui/pdfview/PDFPageView.h"
#include "session/LocalizationSystem.h"
#include "session/LoginUser.h"
#include "session/UserAuthorization.h"
#include "shell/AppDependencies.h"
#include "shell/ui/CustomTabBarViewController.h"

// A report as a person makes and uses it, over the stand-in: the worked example
// calculated, saved through the share button's dialog, found and searched in the
// Reports tab, previewed, shared and uploaded.

using CalculatorScreens::FlowOverStandin;
using CalculatorScreens::type;
using UiTestSupport::tap;

namespace fs = std::filesystem;

namespace {

void signIn() {
    LoginUser user = sampleLoginUser();
    user.data.lang = "en";
    UserAuthorization(UserDefaults::standard()).saveUser(user);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
}

// The calculator over the stand-in's catalogue with both worked examples calculated;
// nothing when the catalogue or a calculation did not come.
CalculatorViewController* calculatedExamples(FlowOverStandin& setup) {
    CalculatorViewController* calculator = setup.downloaded ? setup.flow.calculator() : nullptr;
    return calculator && CalculatorScreens::calculateBothExamples(*calculator) ? calculator
                                                                               : nullptr;
}

fs::path reportFolder() {
    return FileLocations::documents() / VelmoraFileManager::folderName;
}

QStringList rowTexts(const PDFHistoryViewController& history) {
    QStringList rows;
    for (int row = 0; row < history.tableView->numberOfRows(); ++row) {
        const auto* cell =
            qobject_cast<PDFHistoryTableViewCell*>(history.tableView->cellForRow(row));
        rows.append(cell ? cell->labelPdfName->text() + "|" + cell->labelPdfDescription->text() +
                               "|" + cell->labelDate->text()
                         : QString("no cell"));
    }
    return rows;
}

void search(PDFHistoryViewController& history, const QString& text) {
    type(*history.searchTextField, text);
    QTest::keyClick(history.searchTextField, Qt::Key_Return);
}

bool standinSaw(const StandinProcess& standin, const std::string& route, int times = 1) {
    return QTest::qWaitFor(
        [&] {
            const std::string output = standin.output();
            int seen = 0;
            for (auto at = output.find(route); at != std::string::npos;
                 at = output.find(route, at + 1))
                ++seen;
            return seen >= times;
        },
        UiTestSupport::patienceMs);
}

// Starts the tab bar, opens its Reports tab and waits for the first listing; none when
// a step fails. `bar` is the tab bar.
PDFHistoryViewController* openReports(CalculatorScreens::Flow& flow,
                                      CustomTabBarViewController*& bar) {
    flow.tabs->start();
    bar = flow.waitForTop<CustomTabBarViewController>();
    if (!bar) return nullptr;
    auto* history = qobject_cast<PDFHistoryViewController*>(bar->pdfHistoryViewController);
    if (!history) return nullptr;
    QSignalSpy reloaded(history, &PDFHistoryViewController::reloaded);
    UiTestSupport::tap(*bar->pdfHistoryButton);
    return reloaded.count() > 0 || reloaded.wait(UiTestSupport::patienceMs) ? history : nullptr;
}

}  // namespace

class ReportScreensTest final : public QObject {
    Q_OBJECT

private slots:
    void saveNeedsACharacterInBothFields_data();
    void saveNeedsACharacterInBothFields();
    void aSavedReportIsFoundSearchedPreviewedSharedAndSynced();
    void assumptionsPageIsAnOptionOffByDefault();
    void reportsAndTheSaveDialogFollowEachLanguageChosen();
    void aFileThatIsNoPDFIsPreviewedAsUnavailable();
    void aFifoNamedLikeAReportIsPreviewedAsUnavailable();
    void aSavedReportOpensInTheCalculatorWithItsFigures();
    void aRowMenuOpensWithoutReadingTheReport();
    void openingAReportAsksBeforeReplacingEditedPrices();
    void openingAReportAsksBeforeReplacingLifeCycleSettings();
    void aRowShowsItsFileNameAsPlainTextAndWholeInItsTooltip();
    void aRowShowsItsFileNameInItsOwnOrderOnOneLine();
};

void ReportScreensTest::saveNeedsACharacterInBothFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both empty") << ""
                                << "" << false;
    QTest::newRow("no description") << "Ward"
                                    << "" << false;
    QTest::newRow("no name") << ""
                             << "Q3" << false;
    QTest::newRow("blanks count as characters") << " "
                                                << " " << true;
}

void ReportScreensTest::saveNeedsACharacterInBothFields() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, enabled);
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(screen->shareButton->isEnabled());
    tap(*screen->shareButton);
    AlertController* alert = UiTestSupport::waitForShown<AlertController>(setup.flow.window);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QString("Save Report"));
    QCOMPARE(alert->textFields().size(), 2);
    QCOMPARE(alert->textFields()[0]->placeholderText(), QString("Report name"));
    QCOMPARE(alert->textFields()[1]->placeholderText(), QString("Description"));
    QPushButton* save = alert->button("Save");
    QVERIFY(save && !save->isEnabled());
    type(*alert->textFields()[0], name);
    type(*alert->textFields()[1], description);
    QCOMPARE(save->isEnabled(), enabled);

    // Cancel only closes.
    QSignalSpy saved(screen, &CalculatorViewController::reportSaved);
    tap(*alert->button("Cancel"));
    QVERIFY(QTest::qWaitFor([&] { return !setup.flow.window.findChild<AlertController*>(); },
                            UiTestSupport::patienceMs));
    QCOMPARE(saved.count(), 0);
    QVERIFY(VelmoraFileManager::savedReportURLs().empty());
}

void ReportScreensTest::aSavedReportIsFoundSearchedPreviewedSharedAndSynced() {
    signIn();
    FlowOverStandin setup;
    CalculatorViewController* calculator = calculatedExamples(setup);
    QVERIFY(calculator);
    CalculatorScreens::Flow& flow = setup.flow;

    // Saved through the dialog.
    tap(*calculator->shareButton);
    AlertController* alert = UiTestSupport::waitForShown<AlertController>(flow.window);
    QVERIFY(alert);
    type(*alert->textFields()[0], "Dr. Who");
    type(*alert->textFields()[1], "Q3 review");
    UiTestSupport::screenshot(*alert, "SaveReportAlert");
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    tap(*alert->button("Save"));
    QVERIFY(saved.count() == 1 || saved.wait(UiTestSupport::patienceMs));
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-saved");
    const auto files = VelmoraFileManager::savedReportURLs();
    QCOMPARE(files.size(), std::size_t(1));
    const QString fileName = QString::fromStdString(files[0].filename().string());
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    QVERIFY2(fileName.startsWith("Drdot Who_Q3 review_" + QString(today).replace(".", "dot") + "_"),
             qPrintable(fileName));
    QVERIFY(fileName.endsWith("_annadotberger@velmora-demodotcom.pdf"));

    // The report itself: a first page of the window's width by one and a half its height, and
    // after it the page that says what was compared.
    const QString pdf = QString::fromStdString(files[0].string());
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(UiTestSupport::patienceMs));
    const QString shown = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(shown.contains(QRegularExpression("Title: +Charts\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QRegularExpression("Creator: +Velmora\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QRegularExpression("Author: +Velmora\n")), qPrintable(shown));
    fs::copy_file(files[0], UiTestSupport::screenshotPath("report.pdf").toStdString(),
                  fs::copy_options::overwrite_existing);
    {
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.pagePointSize(0), QSizeF(390, 1266));
        const QImage page = document.render(0, QSize(780, 2532));
        QImage white(page.size(), QImage::Format_ARGB32);
        white.fill(Qt::white);
        QPainter(&white).drawImage(0, 0, page);
        QVERIFY(white.save(UiTestSupport::screenshotPath("report-page.png")));
    }
    // A file of another kind in the folder is listed with empty texts.
    TestSupport::writeFile(reportFolder() / "notes.txt", "not a report");

    // The Reports tab.
    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);
    QVERIFY(QTest::qWaitFor([&] { return history->syncButton->isEnabled(); },
                            UiTestSupport::patienceMs));
    QVERIFY(history->syncButton->text().isEmpty());
    const QString report = "Drdot Who|Q3 review|" + today;
    QStringList rows = rowTexts(*history);
    rows.sort();
    QCOMPARE(rows, QStringList({"Drdot Who|Q3 review|" + today, "||"}));
    UiTestSupport::screenshot(flow.window, "PDFHistoryViewController");

    struct Search {
        QString text;
        QStringList rows;
    };
    const Search searches[] = {
        {"review", {report}},
        {"DOT", {report}},    // every saved date holds "dot"
        {today.left(5), {}},  // "05.12" is stored as "05dot12"
        {"", {}},
    };
    for (const Search& s : searches) {
        search(*history, s.text);
        if (s.text.isEmpty()) {
            QCOMPARE(history->tableView->numberOfRows(), 2);
        } else {
            QCOMPARE(rowTexts(*history), s.rows);
        }
    }

    // The preview.
    search(*history, "review");
    QVERIFY(history->searchTextField->isClearButtonEnabled());
    QTest::mouseClick(history->tableView->cellForRow(0), Qt::LeftButton, {}, QPoint(4, 4));
    auto* preview = flow.waitForTop<PDFPreviewViewController>();
    QVERIFY(preview);
    QVERIFY(pagesShownAfterCheck(*preview));
    const auto* pages = qobject_cast<const PDFPageView*>(preview->pageView);
    QVERIFY(pages);
    QCOMPARE(pages->document->pageCount(), 2);
    QCOMPARE(pages->document->pagePointSize(0), QSizeF(390, 1266));
    QCOMPARE(preview->dateLabel->text(), today);
    QCOMPARE(pages->pdfView->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    QCOMPARE(pages->pdfView->pageMode(), QPdfView::PageMode::MultiPage);
    QVERIFY(!preview->unavailableLabel->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return preview->shareButton->isEnabled(); },
                            UiTestSupport::patienceMs));
    UiTestSupport::screenshot(flow.window, "PDFPreviewViewController");

    // Shared: the menu of what a desktop offers, then the usage report.
    QSignalSpy menus(preview, &PDFPreviewViewController::shareMenuShown);
    tap(*preview->shareButton);
    QCOMPARE(menus.count(), 1);
    QVERIFY(preview->shareMenu);
    QStringList actions;
    for (QAction* action : preview->shareMenu->actions())
        actions.append(action->text());
    QCOMPARE(actions, QStringList({"Save a copy…", "Open in the default viewer", "Copy the file",
                                   "Show in folder"}));
    // Save a copy… opens in the reports folder, then in the folder the last copy went to.
    const fs::path copies = TestSupport::home() / "copies";
    fs::create_directories(copies);
    for (const fs::path& folder : {files[0].parent_path(), copies}) {
        // A new name each time: Qt asks before it replaces a file.
        const fs::path copy = copies / (folder == copies ? "second.pdf" : "first.pdf");
        if (!preview->shareMenu) tap(*preview->shareButton);
        QVERIFY(preview->shareMenu);
        preview->shareMenu->saveCopyAction->trigger();
        preview->shareMenu->close();
        QFileDialog* dialog = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                dialog = preview->findChild<QFileDialog*>("saveCopyDialog");
                return dialog && dialog->isVisible();
            },
            UiTestSupport::patienceMs));
        QCOMPARE(fs::canonical(dialog->directory().absolutePath().toStdString()),
                 fs::canonical(folder));
        dialog->selectFile(QString::fromStdString(copy.string()));
        QSignalSpy toasts(preview, &BaseViewController::toastShown);
        static_cast<QDialog*>(dialog)->accept();  // as its Save button does
        // Closed, it deletes itself: gone before the next dialog is looked for.
        const QPointer<QFileDialog> closed(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        // Copied off the window's thread, and said so.
        QVERIFY(toasts.wait(UiTestSupport::patienceMs));
        QCOMPARE(toasts.at(0).at(0).toString(), QString("The copy has been saved."));
        QCOMPARE(TestSupport::readFile(copy), TestSupport::readFile(files[0]));
    }
    QVERIFY(standinSaw(setup.standin, "GET /vl/public/api/v1/share-pdf-data 200"));

    // Back, and the unsent report uploaded: one request, then nothing left to send.
    tap(*preview->backButton);
    QVERIFY(flow.waitForTop<CustomTabBarViewController>());
    QVERIFY(QTest::qWaitFor([&] { return history->syncButton->isEnabled(); },
                            UiTestSupport::patienceMs));
    QSignalSpy synced(history, &PDFHistoryViewController::syncFinished);
    tap(*history->syncButton);
    QVERIFY(synced.count() == 1 || synced.wait(UiTestSupport::patienceMs));
    const auto summary = synced.at(0).at(0).value<ReportHistory::SyncSummary>();
    QCOMPARE(summary.found, std::size_t(1));
    QCOMPARE(summary.sent, std::size_t(1));
    QCOMPARE(summary.marked, std::size_t(1));
    QVERIFY(standinSaw(setup.standin, "POST /vl/public/api/v1/save-pdf-data 200"));
    QVERIFY(!history->spinner->isAnimating());
    tap(*bar->homeButton);
    tap(*bar->pdfHistoryButton);
    QVERIFY(QTest::qWaitFor([&] { return !history->syncButton->isEnabled(); },
                            UiTestSupport::patienceMs));
}

namespace {

// The number of pages and the text of one page, as poppler reads the file.
int pageCount(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(UiTestSupport::patienceMs);
    const auto match = QRegularExpression("Pages: +(\\d+)\n")
                           .match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page);

// Every page after the first, one after the other.
QString laterPages(const QString& pdf) {
    QString text;
    for (int page = 2; page <= pageCount(pdf); ++page)
        text += pageText(pdf, page);
    return text;
}

QString pageText(const QString& pdf, int page) {
    QProcess text;
    text.start("pdftotext",
               {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
    text.waitForFinished(UiTestSupport::patienceMs);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Saves the calculated report through the share button's dialog, ticking the
// assumptions option or leaving it; the saved file, or an empty path.
QString saveThroughTheDialog(CalculatorScreens::Flow& flow, const QString& name,
                             bool tickAssumptions) {
    CalculatorViewController* calculator = flow.calculator();
    tap(*calculator->shareButton);
    AlertController* alert = UiTestSupport::waitForShown<AlertController>(flow.window);
    if (!alert) return {};
    auto* option = alert->findChild<QCheckBox*>();
    if (!option || option->isChecked()) return {};  // offered, and off until ticked
    if (option->accessibleName() != "Add a page with the prices used") return {};
    type(*alert->textFields()[0], name);
    type(*alert->textFields()[1], "prices");
    if (tickAssumptions) tap(*option);
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    tap(*alert->button("Save"));
    if (saved.count() == 0 && !saved.wait(UiTestSupport::patienceMs)) return {};
    for (const auto& file : VelmoraFileManager::savedReportURLs()) {
        const QString path = QString::fromStdString(file.string());
        if (QString::fromStdString(file.filename().string()).startsWith(name + "_")) return path;
    }
    return {};
}

}  // namespace

void ReportScreensTest::assumptionsPageIsAnOptionOffByDefault() {
    signIn();
    FlowOverStandin setup;
    QVERIFY(calculatedExamples(setup));

    // Left off: the first page as before, then a short page of what was compared, with no
    // assumptions.
    const QString plain = saveThroughTheDialog(setup.flow, "Plain", false);
    QVERIFY(!plain.isEmpty());
    QCOMPARE(pageCount(plain), 2);
    QVERIFY(!pageText(plain, 1).contains("Prices used"));
    QVERIFY(pageText(plain, 2).contains("What was compared"));
    QVERIFY(!pageText(plain, 2).contains("Prices used"));

    // Ticked: a second page carries the comparison's figures, then every price each
    // scenario used, under its scenario.
    const QString listed = saveThroughTheDialog(setup.flow, "Listed", true);
    QVERIFY(!listed.isEmpty());
    QVERIFY(pageCount(listed) >= 2);
    fs::copy_file(listed.toStdString(),
                  UiTestSupport::screenshotPath("report-with-prices.pdf").toStdString(),
                  fs::copy_options::overwrite_existing);
    // Compared by letters and digits: lines wrap where the page is full.
    const auto letters = [](QString text) {
        return text.remove(QRegularExpression("[^A-Za-z0-9]"));
    };
    const QString second = letters(laterPages(listed));
    for (const QString& expected :
         {QString("Prices used"), QString("Comparison"), QString("3-year saving"),
          QString("Saving per procedure"), QString("Break-even volume"), QString("Current Usage"),
          QString("Future Usage"),
          QString("Dodadir AZ Digital Scope: Procedures per repair (MTR): 100 (catalogue, "
                  "11/1/2026)"),
          QString("Dodadir AZ Digital Scope: Price per Repair Exchange: 5,000 (catalogue"),
          QString("Velmora Single-Use Scope: Price per Scope: 850"),
          QString("Break-even single-use price: €1,852.83"),
          QString("Break-even repair interval (MTR): 16.4\u00A0procedures per repair"),
          QString("What this comparison includes and leaves out")}) {
        QVERIFY2(second.contains(letters(expected)), qPrintable(expected));
    }
}

// A language chosen while the calculator is open reaches its save dialog and the report's
// pages: the title and the assumptions page, which names what the model counts and what
// it leaves out.
void ReportScreensTest::reportsAndTheSaveDialogFollowEachLanguageChosen() {
    signIn();
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* calculator = setup.flow.calculator();
    QVERIFY(calculator);
    QVERIFY(CalculatorScreens::calculateBothExamples(*calculator));
    const struct {
        const char* language;
        QString title;
        QString dialogTitle;
        QStringList expected;
    } languages[] = {
        {"en",
         "Charts",
         "Save Report",
         {"What this comparison includes and leaves out",
          "Counted: capital, cleaning and reprocessing, repair exchanges with their "
          "transactional cost, single-use scopes. The maintenance contract's yearly fee is not "
          "counted.",
          "Not counted: scope downtime and spare scopes, a second scope opened during a case, "
          "staff time beyond the reprocessing price, infection, waste and carbon."}},
        {"fr",
         "Graphiques",
         "Enregistrer le rapport",
         {"Ce que cette comparaison prend en compte et ce qu’elle laisse de côté",
          "Pris en compte : investissement, nettoyage et retraitement, échanges en réparation",
          "Non pris en compte : immobilisation des endoscopes et endoscopes de réserve"}},
        {"de",
         "Diagramme",
         "Bericht speichern",
         {"Was dieser Vergleich berücksichtigt und was nicht",
          "Berücksichtigt: Investition, Reinigung und Aufbereitung, Reparaturaustausch",
          "Nicht berücksichtigt: Ausfallzeiten und Ersatzendoskope"}},
        {"es",
         "Gráficos",
         "Guardar informe",
         {"Qué incluye esta comparación y qué deja fuera",
          "Incluido: inversión, limpieza y reprocesamiento, intercambios por reparación",
          "No incluido: inactividad de los endoscopios y endoscopios de reserva"}},
    };
    // Compared by letters and digits: lines wrap where the page is full.
    const auto letters = [](QString text) {
        return text.remove(QRegularExpression("[^A-Za-z0-9]"));
    };
    for (const auto& [language, title, dialogTitle, expected] : languages) {
        AppDependencies::standardLocalization().setLanguage(language);
        tap(*calculator->shareButton);
        AlertController* alert = UiTestSupport::waitForShown<AlertController>(setup.flow.window);
        QVERIFY(alert);
        QCOMPARE(alert->title(), dialogTitle);
        alert->reject();
        QVERIFY(QTest::qWaitFor([&] { return !setup.flow.window.findChild<AlertController*>(); },
                                UiTestSupport::patienceMs));

        const QString pdf = QString::fromStdString(
            (TestSupport::home() / (std::string(language) + ".pdf")).string());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(calculator->makeReport(true));
        file.close();
        QVERIFY2(pageText(pdf, 1).contains(title), language);
        const QString second = letters(laterPages(pdf));
        for (const QString& line : expected)
            QVERIFY2(second.contains(letters(line)), qPrintable(QString(language) + ": " + line));
    }
}

void ReportScreensTest::aFileThatIsNoPDFIsPreviewedAsUnavailable() {
    const Log::Capture log;
    FilePreview preview("%PDF-1.4 cut short");
    QVERIFY(preview.shown);
    QVERIFY(log.contains("PDF check: Review.pdf is not given to the renderer: "));
    QVERIFY(preview.saysUnavailable());
}

// Selecting a row never waits on its file: a FIFO that no one writes to is not opened.
void ReportScreensTest::aFifoNamedLikeAReportIsPreviewedAsUnavailable() {
    const Log::Capture log;
    FilePreview preview(FilePreview::Fifo{});
    QVERIFY(preview.shown);
    QVERIFY(log.contains("PDFPreviewViewController: Review.pdf is not a regular file; not opened"));
    QVERIFY(preview.saysUnavailable());
}

namespace {

// What the calculator shows of both tabs: every field, both switches, every result.
QStringList calculatorShows(const CalculatorViewController& screen) {
    QStringList shown;
    for (const QLineEdit* field :
         {screen.currentDigitalQNTextField, screen.currentFiberTextField,
          screen.currentVelmorSingleUseTextField, screen.currentCompititorReuseableTextField,
          screen.currentCompititorSingleUseTextField, screen.currentNoOfcasesTextField,
          screen.futureDigitalQNTextField, screen.futureFiberTextField,
          screen.futureSingleUseTextField, screen.futureNoOfcasesTextField})
        shown << field->text();
    for (const QLabel* label :
         {screen.currentAvgCPPLabel, screen.currentCapitalLabel, screen.currentCleaningCostLabel,
          screen.currentServiceLabel, screen.currentSingleUseLabel, screen.futureAvgCPPLabel,
          screen.futureCapitalLabel, screen.futureCleaningCostLabel, screen.futureServiceLabel,
          screen.futureSingleUseLabel})
        shown << label->text();
    shown << (screen.currentServiceContractSwitch->isChecked() ? "on" : "off")
          << (screen.futureServiceContractSwitch->isChecked() ? "on" : "off");
    return shown;
}

// The menu of the history's row named `name`, opened as the menu key opens it.
QMenu* rowMenu(PDFHistoryViewController& history, const QString& name) {
    const QStringList rows = rowTexts(history);
    for (int row = 0; row < rows.size(); ++row) {
        if (!rows[row].startsWith(name + "|")) continue;
        QWidget* cell = history.tableView->cellForRow(row);
        QContextMenuEvent press(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                cell->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(cell, &press);
        for (QMenu* menu : history.findChildren<QMenu*>()) {
            if (menu->isVisible()) return menu;
        }
    }
    return nullptr;
}

// The text of the newest toast over `screen`; empty without one.
QString toastText(const QWidget& screen) {
    const QList<QLabel*> toasts = screen.findChildren<QLabel*>("toast");
    return toasts.isEmpty() ? QString() : toasts.last()->text();
}

// A report's menu, whatever its file holds.
const QStringList reportActions{"Open in calculator", QString::fromUtf8("Export workbook\u2026"),
                                QString::fromUtf8("Committee pack (PDF)\u2026")};

QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
    return texts;
}

}  // namespace

// Saved with an edited price, the report opens again from the Reports tab with both tabs
// filled and calculated to the same figures; once its catalogue price differs from
// today's, the calculator says so beside today's figure. A report saved without inputs
// says it carries none. Its workbook is exported with the report's own prices.
void ReportScreensTest::aSavedReportOpensInTheCalculatorWithItsFigures() {
    signIn();
    FlowOverStandin setup;
    CalculatorViewController* calculator = calculatedExamples(setup);
    QVERIFY(calculator);
    CalculatorScreens::Flow& flow = setup.flow;
    // The future tab over an edited price form, as the price form's save leaves it.
    UserEditedPriceInput(UserDefaults::standard())
        .setFutureEditedPrice(CatalogueFixture::editedFutureForm());
    const QString exampleFuture = calculator->futureAvgCPPLabel->text();
    QSignalSpy recalculated(calculator, &CalculatorViewController::resultShown);
    tap(*calculator->futureCalculateButton);
    QVERIFY(recalculated.count() == 1 || recalculated.wait(UiTestSupport::patienceMs));
    QVERIFY(calculator->futureAvgCPPLabel->text() != exampleFuture);
    const QStringList saved = calculatorShows(*calculator);
    const QString file = saveThroughTheDialog(flow, "Reopen", false);
    QVERIFY(!file.isEmpty());
    TestSupport::writeFile(reportFolder() / "Old_before inputs_05dot12dot2026_02_07_09_u.pdf",
                           smallPdf("report"));

    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);

    // A report without inputs offers the same entries, and says it has none when chosen.
    QMenu* old = rowMenu(*history, "Old");
    QVERIFY(old);
    QCOMPARE(actionTexts(*old), reportActions);
    QSignalSpy read(history, &PDFHistoryViewController::reportInputsRead);
    old->actions()[0]->trigger();
    old->close();
    QVERIFY(read.count() == 1 || read.wait(UiTestSupport::patienceMs));
    QCOMPARE(read.at(0).at(0).toBool(), false);
    QCOMPARE(toastText(*history), QString("This report carries no inputs"));
    QVERIFY(flow.top<CustomTabBarViewController>());
    const auto openInCalculator = [&]() -> CalculatorViewController* {
        QMenu* menu = rowMenu(*history, "Reopen");
        if (!menu || actionTexts(*menu) != reportActions) return nullptr;
        menu->actions()[0]->trigger();
        menu->close();
        return flow.waitForTop<CalculatorViewController>();
    };
    CalculatorViewController* reopened = openInCalculator();
    QVERIFY(reopened && reopened != calculator);
    QVERIFY2(QTest::qWaitFor([&] { return calculatorShows(*reopened) == saved; },
                             UiTestSupport::patienceMs),
             qPrintable(calculatorShows(*reopened).join(", ") + " against " + saved.join(", ")));
    QVERIFY(!reopened->findChild<QLabel*>("currentNotesLabel")->isVisible());
    QVERIFY(!reopened->findChild<QLabel*>("futureNotesLabel")->text().contains("since the report"));
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-reopened");

    // The report as one made with an older catalogue: its single-use scope at 850.
    auto inputs = ReportInputsFile::read(file.toStdString());
    QVERIFY(inputs);
    bool older = false;
    for (UsedPrice& price : inputs->current->prices) {
        if (!price.edited && price.value == 900) {
            price.value = 850;
            older = true;
        }
    }
    QVERIFY(older);
    inputs->current->results.avgCPP -= 5;
    const auto rewritten =
        ReportInputsFile::embed(TestSupport::readFile(file.toStdString()), *inputs);
    QVERIFY(rewritten);
    TestSupport::writeFile(file.toStdString(), *rewritten);

    tap(*reopened->backButton);
    QVERIFY(flow.waitForTop<CustomTabBarViewController>());
    reopened = openInCalculator();
    QVERIFY(reopened);
    QVERIFY2(QTest::qWaitFor(
                 [&] { return reopened->findChild<QLabel*>("currentNotesLabel")->isVisible(); },
                 UiTestSupport::patienceMs),
             qPrintable(calculatorShows(*reopened).join(", ")));
    const QString notes = reopened->findChild<QLabel*>("currentNotesLabel")->text();
    QVERIFY2(notes.contains("The catalogue has changed since this report"), qPrintable(notes));
    QVERIFY2(notes.contains(QString::fromUtf8(": 850 \u2192 900")), qPrintable(notes));
    QVERIFY2(notes.contains(QString::fromUtf8("cost per procedure in the report: €561")),
             qPrintable(notes));
    QCOMPARE(reopened->currentAvgCPPLabel->text(), saved[10]);
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-reopened-catalogue-changed");

    // The workbook holds the prices the report was made with: the older catalogue's 850,
    // not today's 900, and the future's edited single-use price.
    tap(*reopened->backButton);
    QVERIFY(flow.waitForTop<CustomTabBarViewController>());
    const QString book = QString::fromStdString((TestSupport::home() / "Reopen.xlsx").string());
    QString suggested;
    history->chooseExportFile = [&](const QString& name, const QString&) {
        suggested = name;
        return book;
    };
    QSignalSpy exported(history, &PDFHistoryViewController::workbookExported);
    QMenu* menu = rowMenu(*history, "Reopen");
    QVERIFY(menu);
    QCOMPARE(actionTexts(*menu), reportActions);
    menu->actions()[1]->trigger();
    menu->close();
    QVERIFY(exported.count() == 1 || exported.wait(UiTestSupport::patienceMs));
    QCOMPARE(exported.at(0).at(0).toString(), book);
    QCOMPARE(QFileInfo(suggested).fileName(), QString("Reopen.xlsx"));
    QCOMPARE(QDir(QFileInfo(suggested).path()), QDir(UiTestSupport::reportsFolder()));
    const auto sheet = XlsxCells::read(book.toStdString(), 0);
    QVERIFY(sheet);
    using Figure = ComparisonWorkbook::Figure;
    QCOMPARE(sheet->number(
                 ComparisonWorkbook::inputCell(Figure::singleUseVelmora, CalculationTab::current)),
             std::optional<double>(850));
    const UsedPrice& editedSingleUse = inputs->future->prices[4];
    QVERIFY(editedSingleUse.edited);
    QCOMPARE(sheet->number(
                 ComparisonWorkbook::inputCell(Figure::singleUseVelmora, CalculationTab::future)),
             std::optional<double>(editedSingleUse.value));

    // The committee pack, too, says the report's prices and figures, under its name, and
    // carries its inputs.
    const QString pack = QString::fromStdString((TestSupport::home() / "Reopen.pdf").string());
    history->chooseExportFile = [&](const QString& name, const QString&) {
        suggested = name;
        return pack;
    };
    QSignalSpy packed(history, &PDFHistoryViewController::committeePackSaved);
    menu = rowMenu(*history, "Reopen");
    QVERIFY(menu);
    menu->actions()[2]->trigger();
    menu->close();
    QVERIFY(packed.count() == 1 || packed.wait(UiTestSupport::patienceMs));
    QCOMPARE(packed.at(0).at(0).toString(), pack);
    QCOMPARE(QFileInfo(suggested).fileName(), QString("Reopen.pdf"));
    QString packText;
    for (int page = 1; page <= PdfPages::count(pack.toStdString()); ++page)
        packText += QString::fromStdString(PdfPages::text(pack.toStdString(), page));
    packText = packText.simplified();
    QVERIFY2(packText.contains(": 850 (catalogue)"), qPrintable(packText));
    QVERIFY2(packText.contains(QString::fromUtf8("Reopen")), qPrintable(packText));
    const auto packInputs = ReportInputsFile::read(pack.toStdString());
    QVERIFY(packInputs);
    QCOMPARE(*packInputs, *inputs);
}

namespace {

// The names of the files in the watched folder that were opened or read since the last call.
QStringList filesOpened(int watch) {
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) names << QString::fromUtf8(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

}  // namespace

// The window never waits on a report's file: a row's menu shows its entries without opening
// the file, whatever it is; chosen, an entry reads it off the window's thread, and a FIFO
// named like a report is refused there, said with a toast.
void ReportScreensTest::aRowMenuOpensWithoutReadingTheReport() {
    signIn();
    CalculatorScreens::Flow flow;
    QVERIFY(flow.shown);
    fs::create_directories(reportFolder());
    TestSupport::writeFile(
        reportFolder() / "Kept_with inputs_05dot12dot2026_02_07_09_u.pdf",
        ReportInputsFile::embed(smallPdf("report"), sampleReportInputs()).value());
    QCOMPARE(::mkfifo((reportFolder() / "x.pdf").c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(::inotify_add_watch(watch, reportFolder().c_str(), IN_OPEN | IN_ACCESS) >= 0);
    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);
    QCOMPARE(history->tableView->numberOfRows(), 2);

    QMenu* kept = rowMenu(*history, "Kept");
    QVERIFY(kept);
    QCOMPARE(actionTexts(*kept), reportActions);
    kept->close();
    QCOMPARE(filesOpened(watch), QStringList());
    // The FIFO's name does not read as a report's: its row has empty texts.
    QMenu* fifo = rowMenu(*history, "");
    QVERIFY(fifo);
    QCOMPARE(actionTexts(*fifo), reportActions);
    QCOMPARE(filesOpened(watch), QStringList());

    QSignalSpy read(history, &PDFHistoryViewController::reportInputsRead);
    fifo->actions()[0]->trigger();
    QVERIFY(read.wait(UiTestSupport::patienceMs));
    QCOMPARE(read.at(0).at(0).toBool(), false);
    QCOMPARE(toastText(*history), QString("This report cannot be read."));
    QVERIFY(flow.top<CustomTabBarViewController>());

    bool asked = false;
    history->chooseExportFile = [&](const QString&, const QString&) {
        asked = true;
        return QString::fromStdString((TestSupport::home() / "x.xlsx").string());
    };
    QSignalSpy exported(history, &PDFHistoryViewController::workbookExported);
    fifo->actions()[1]->trigger();
    fifo->close();
    QVERIFY(exported.wait(UiTestSupport::patienceMs));
    QVERIFY(exported.at(0).at(0).toString().isEmpty());
    QVERIFY(!asked);
    QVERIFY(!fs::exists(TestSupport::home() / "x.xlsx"));
}

// Opening a report stores its price forms for both tabs: when they differ from the user's
// stored ones, the history asks first, and declining opens nothing and keeps the user's.
void ReportScreensTest::openingAReportAsksBeforeReplacingEditedPrices() {
    signIn();
    CalculatorScreens::Flow flow;
    QVERIFY(flow.shown);
    // The report: no form for its current tab, an edited one for its future tab.
    const ReportInputs report = sampleReportInputs();
    QVERIFY(!report.current->editedPrice && report.future->editedPrice);
    fs::create_directories(reportFolder());
    TestSupport::writeFile(reportFolder() / "Asks_before_05dot12dot2026_02_07_09_u.pdf",
                           ReportInputsFile::embed(smallPdf("report"), report).value());
    // The user's own form for the current tab, stored after the calculator's first visit.
    UserEditedPriceInput edited(UserDefaults::standard());
    const EditPriceDataSource mine = CatalogueFixture::editedFutureForm();
    edited.setCurrentEditedPrice(mine);
    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);

    const auto chooseOpen = [&] {
        QMenu* menu = rowMenu(*history, "Asks");
        if (!menu) return;
        menu->actions()[0]->trigger();
        menu->close();
    };
    chooseOpen();
    AlertController* alert = UiTestSupport::waitForShown<AlertController>(flow.window);
    QVERIFY(alert);
    QCOMPARE(alert->objectName(), QString("replaceEditedPricesAlert"));
    QCOMPARE(alert->title(), QString("Replace your edited prices?"));
    QVERIFY(alert->button("Cancel"));
    const auto alertGone = [&] {
        return QTest::qWaitFor([&] { return !flow.window.findChild<AlertController*>(); },
                               UiTestSupport::patienceMs);
    };
    tap(*alert->button("Cancel"));
    QVERIFY(alertGone());
    QVERIFY(flow.top<CustomTabBarViewController>());
    QVERIFY(edited.currentEditedPrice() == mine);
    QVERIFY(!edited.futureEditedPrice());

    chooseOpen();
    alert = UiTestSupport::waitForShown<AlertController>(flow.window);
    QVERIFY(alert && alert->button("Replace and open"));
    tap(*alert->button("Replace and open"));
    QVERIFY(alertGone());
    CalculatorViewController* reopened = flow.waitForTop<CalculatorViewController>();
    QVERIFY(reopened);
    QVERIFY(!edited.currentEditedPrice());
    QVERIFY(edited.futureEditedPrice() == report.future->editedPrice);

    // The stored forms are the report's now: it opens without a question.
    tap(*reopened->backButton);
    QVERIFY(flow.waitForTop<CustomTabBarViewController>());
    QSignalSpy read(history, &PDFHistoryViewController::reportInputsRead);
    chooseOpen();
    QVERIFY(read.wait(UiTestSupport::patienceMs));
    QVERIFY(flow.waitForTop<CalculatorViewController>());
    QVERIFY(!flow.window.findChild<AlertController*>());
    QVERIFY(edited.futureEditedPrice() == report.future->editedPrice);
}

// A row shows its file's name split at "_" as it always has, never as markup, and the whole
// file name in its tooltip, for a name typed with "_" that the split cuts apart. No label
// of the screens gone through reads its text as markup.
void ReportScreensTest::aRowShowsItsFileNameAsPlainTextAndWholeInItsTooltip() {
    signIn();
    CalculatorScreens::Flow flow;
    QVERIFY(flow.shown);
    // A file name holds no "/": the markup opens its tags and leaves them open.
    const QString markup = "<b style='color:green;font-size:40px'>Saving confirmed";
    const QString picture = "<img src='saving.png'>";
    const QString underscored = "A_B_C_05dot12dot2026_02_07_09_u.pdf";
    const QString marked = markup + "_" + picture + "_05dot12dot2026_02_07_09_u.pdf";
    fs::create_directories(reportFolder());
    for (const QString& name : {underscored, marked})
        TestSupport::writeFile(reportFolder() / name.toStdString(), smallPdf("report"));
    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);

    QStringList shown = rowTexts(*history);
    shown.sort();
    QStringList expected{"A|B|C", markup + "|" + picture + "|05.12.2026"};
    expected.sort();
    QCOMPARE(shown, expected);
    QStringList tooltips;
    for (int row = 0; row < history->tableView->numberOfRows(); ++row) {
        QWidget* cell = history->tableView->cellForRow(row);
        QVERIFY(Qt::mightBeRichText(cell->toolTip()));
        tooltips << QTextDocumentFragment::fromHtml(cell->toolTip()).toPlainText();
    }
    tooltips.sort();
    expected = QStringList{underscored, marked};
    expected.sort();
    QCOMPARE(tooltips, expected);

    for (const QLabel* label : flow.window.findChildren<QLabel*>())
        QVERIFY2(label->textFormat() == Qt::PlainText,
                 qPrintable(label->objectName() + ": " + label->text()));
}

// Opening a report saved with the life-cycle view on stores its settings: when the person
// entered others, the history asks first, and declining keeps the person's.
void ReportScreensTest::openingAReportAsksBeforeReplacingLifeCycleSettings() {
    signIn();
    CalculatorScreens::Flow flow;
    QVERIFY(flow.shown);
    const ReportInputs report = sampleReportInputs();
    QVERIFY(report.future->lifeCycle);
    fs::create_directories(reportFolder());
    TestSupport::writeFile(reportFolder() / "Settings_05dot12dot2026_02_07_09_u.pdf",
                           ReportInputsFile::embed(smallPdf("report"), report).value());
    // The report's own price forms, so that only the settings differ.
    UserEditedPriceInput(UserDefaults::standard()).setFutureEditedPrice(report.future->editedPrice);
    LifeCycleDefaults settings(UserDefaults::standard());
    const LifeCycleSettings mine{5, 9800, 1200, 3.5};
    settings.setSettings(CalculationTab::future, mine);
    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);
    const auto chooseOpen = [&] {
        QMenu* menu = rowMenu(*history, "Settings");
        if (!menu) return;
        menu->actions()[0]->trigger();
        menu->close();
    };
    const auto alertGone = [&] {
        return QTest::qWaitFor([&] { return !flow.window.findChild<AlertController*>(); },
                               UiTestSupport::patienceMs);
    };

    chooseOpen();
    AlertController* alert = UiTestSupport::waitForShown<AlertController>(flow.window);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QString("Replace your life-cycle settings?"));
    tap(*alert->button("Cancel"));
    QVERIFY(alertGone());
    QCOMPARE(settings.settings(CalculationTab::future), std::optional(mine));

    chooseOpen();
    alert = UiTestSupport::waitForShown<AlertController>(flow.window);
    QVERIFY(alert && alert->button("Replace and open"));
    tap(*alert->button("Replace and open"));
    QVERIFY(alertGone());
    QVERIFY(flow.waitForTop<CalculatorViewController>());
    QCOMPARE(settings.settings(CalculationTab::future), report.future->lifeCycle);
}

// A file name is outside text: a right-to-left override in it ("Bidi<U+202E>fdp.exe" shown
// as "Bidiexe.pdf"), an isolate left open or a line break never reorders or splits the row; the
// name reads in its own order on one line, the line break written out.
void ReportScreensTest::aRowShowsItsFileNameInItsOwnOrderOnOneLine() {
    signIn();
    CalculatorScreens::Flow flow;
    QVERIFY(flow.shown);
    const struct {
        QString name;  // the file's name parts before the date, as stored
        QString shown;
    } rows[] = {
        {QString::fromUtf8("Bidi\u202Efdp.exe_Q3"), "Bidifdp.exe|Q3"},
        {QString::fromUtf8("Ward\u2067 4_Q\u202B3"), "Ward 4|Q3"},
        {"Ward\n4_Q3\r review", "Ward\\u000A4|Q3\\u000D review"},
    };
    fs::create_directories(reportFolder());
    for (const auto& row : rows) {
        TestSupport::writeFile(
            reportFolder() / (row.name + "_05dot12dot2026_02_07_09_u.pdf").toStdString(),
            smallPdf("report"));
    }
    CustomTabBarViewController* bar = nullptr;
    PDFHistoryViewController* history = openReports(flow, bar);
    QVERIFY(history);
    QStringList shown = rowTexts(*history);
    shown.sort();
    QStringList expected;
    for (const auto& row : rows)
        expected << row.shown + "|05.12.2026";
    expected.sort();
    QCOMPARE(shown, expected);
    for (int at = 0; at < history->tableView->numberOfRows(); ++at) {
        const auto* cell =
            qobject_cast<PDFHistoryTableViewCell*>(history->tableView->cellForRow(at));
        QVERIFY(cell);
        for (const QLabel* label :
             {cell->labelPdfName, cell->labelPdfDescription, cell->labelDate}) {
            QVERIFY2(UiTestSupport::readsInOrder(*label, label->text()), qPrintable(label->text()));
            QVERIFY(!label->text().contains('\n'));
            QVERIFY(label->sizeHint().height() < 2 * label->fontMetrics().height());
        }
    }
    UiTestSupport::screenshot(flow.window, "PDFHistoryViewController-outside-names");
}

VELMORA_UI_TEST_MAIN(ReportScreensTest)

#include "ReportScreensTest.moc"
