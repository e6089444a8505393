#include "reports/ui/PDFHistoryViewController.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Log.h"
#include "platform/TextKey.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/TableView.h"
#include "reports/ui/PDFHistoryTableViewCell.h"

PDFHistoryViewController::PDFHistoryViewController(QWidget* parent)
    : BaseViewController(parent),
      titleLabel(PlainText::label(new QLabel(this))),
      searchTextField(new QLineEdit(this)),
      syncButton(new QToolButton(this)),
      spinner(new ActivityIndicatorView(this)),
      tableView(new TableView(this)) {
    QPalette background = palette();
    background.setColor(QPalette::Window, ColorCatalogue::named("backgroundColor", Qt::white));
    setPalette(background);
    setAutoFillBackground(true);

    auto* layout = BoxLayout::column(this, {16, 12, 16, 0}, 10);
    auto* top = new QHBoxLayout;
    titleLabel->setFont(screenTitleFont());
    titleLabel->setPalette([&] {
        QPalette text = titleLabel->palette();
        text.setColor(QPalette::WindowText, screenTitleColor());
        return text;
    }());
    top->addWidget(titleLabel, 1);
    top->addWidget(spinner);
    syncButton->setIcon(ImageCatalogue::icon("sync", QSize(24, 24)));
    syncButton->setIconSize(QSize(24, 24));
    syncButton->setAutoRaise(true);
    syncButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    syncButton->setEnabled(false);
    top->addWidget(syncButton);
    layout->addLayout(top);

    // The clear button's icon comes from the style, whose loading probes every image-format
    // plugin (and the libraries they pull in): asked for with the first text, since this
    // tab is made before the tab bar's first frame.
    connect(
        searchTextField, &QLineEdit::textChanged, this,
        [this] { searchTextField->setClearButtonEnabled(true); }, Qt::SingleShotConnection);
    searchTextField->addAction(ImageCatalogue::icon("search", QSize(18, 18)),
                               QLineEdit::LeadingPosition);
    searchTextField->setMinimumHeight(36);
    layout->addWidget(searchTextField);
    layout->addWidget(tableView, 1);
    tableView->setFrameShape(QFrame::NoFrame);

    spinner->setColor(ColorCatalogue::named("blueColor", Qt::gray));
    connect(syncButton, &QToolButton::clicked, this, &PDFHistoryViewController::syncButtonPressed);
    tableView->setRowsSelectable(true);
    connect(tableView, &TableView::didSelectRow, this, &PDFHistoryViewController::didSelectRow);
    // Any end of editing takes the text; Return also shows the result.
    connect(searchTextField, &QLineEdit::editingFinished, this, [this] {
        if (viewModel) viewModel->searchEnded(searchTextField->text().toStdString());
    });
    // Return comes before the end of editing, so it takes the text itself.
    connect(searchTextField, &QLineEdit::returnPressed, this, [this] {
        if (viewModel) viewModel->searchEnded(searchTextField->text().toStdString());
        searchTextField->clearFocus();
        tableView->reloadData();
    });
}

PDFHistoryViewController::~PDFHistoryViewController() = default;

void PDFHistoryViewController::viewDidLoad() {
    spinner->stopAnimating();
    QPointer<PDFHistoryViewController> self = this;
    ReportHistory::Display display;
    display.setSyncEnabled = [self](bool enabled) {
        if (self) self->syncButton->setEnabled(enabled);
    };
    display.startSpinner = [self] {
        if (self) self->spinner->startAnimating();
    };
    display.stopSpinner = [self] {
        if (self) self->spinner->stopAnimating();
    };
    display.showToast = [self](const std::string& text) {
        if (self) self->showToast(QString::fromStdString(text), FontCatalogue::boldSystemFont(14));
    };
    viewModel = makeViewModel(std::move(display));
    tableView->setDataSource(
        [this] { return int(viewModel->numberOfRows()); },
        [this](int row, QWidget* current) { return cellForRow(row, current); });
}

void PDFHistoryViewController::viewWillAppear() {
    titleLabel->setText(localized(TextKey::tabBarPdfHistoryButton));
    searchTextField->setPlaceholderText(localized(TextKey::pDFSearch));
    syncButton->setText(QString());
    syncButton->setAccessibleName(localized(TextKey::accessibilitySync));
    searchTextField->setAccessibleName(localized(TextKey::accessibilitySearchReports));
}

void PDFHistoryViewController::viewDidAppear() {
    viewModel->appeared();
    tableView->reloadData();
    emit reloaded();
}

QWidget* PDFHistoryViewController::cellForRow(int row, QWidget* current) {
    auto* cell = qobject_cast<PDFHistoryTableViewCell*>(current);
    if (!cell) {
        cell = new PDFHistoryTableViewCell;
        cell->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(cell, &QWidget::customContextMenuRequested, this, [this, cell](const QPoint& at) {
            const int shown = tableView->rowOf(cell);
            if (shown < 0) return;
            QMenu* menu = makeRowMenu(shown);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(cell->mapToGlobal(at));
        });
    }
    const ReportDisplayInfo info = viewModel->row(std::size_t(row));
    // Parts of a file's name: one line each, whatever the name holds, and reordering nothing.
    cell->labelPdfName->setText(PlainText::fileNamePart(info.name));
    cell->labelPdfDescription->setText(PlainText::fileNamePart(info.description));
    cell->labelDate->setText(PlainText::fileNamePart(info.date));
    cell->setAccessibleName(QString::fromStdString(info.name));
    // The name split at "_" can be cut in the wrong places (a name typed with "_"): the
    // whole file name is there to read.
    cell->setToolTip(PlainText::toolTip(
        QString::fromStdString(viewModel->file(std::size_t(row)).filename().string())));
    cell->setAccessibleDescription(QString::fromStdString(info.description + ", " + info.date) +
                                   ". " + localized(TextKey::accessibilityRowDescription));
    return cell;
}

void PDFHistoryViewController::didSelectRow(int row) {
    const ReportDisplayInfo info = viewModel->row(std::size_t(row));
    if (didSelectReport) didSelectReport(info.location, info.date);
}

QMenu* PDFHistoryViewController::makeRowMenu(int row) {
    // The report's file is read only when an entry is chosen: its entries show at once,
    // whatever the file is.
    auto* menu = new QMenu(this);
    QPointer<PDFHistoryViewController> self = this;
    QAction* open = menu->addAction(localized(TextKey::pDFHistoryOpenInCalculator));
    open->setObjectName("openInCalculatorAction");
    connect(open, &QAction::triggered, this, [self, row] {
        if (self) self->openInCalculator(row);
    });
    QAction* workbook = menu->addAction(localized(TextKey::calculatorExportWorkbook));
    workbook->setObjectName("exportWorkbookAction");
    connect(workbook, &QAction::triggered, this, [self, row] {
        if (self) self->exportWorkbook(row);
    });
    if (saveCommitteePack) {
        QAction* pack = menu->addAction(localized(TextKey::calculatorPackMenu));
        pack->setObjectName("committeePackAction");
        connect(pack, &QAction::triggered, this, [self, row] {
            if (self) self->saveCommitteePackOf(row);
        });
    }
    return menu;
}

void PDFHistoryViewController::withInputs(int row, InputsUse use, std::function<void()> unread) {
    QPointer<PDFHistoryViewController> self = this;
    viewModel->readInputs(
        std::size_t(row), [self, use = std::move(use), unread = std::move(unread)](
                              const std::filesystem::path& report, ReportHistory::InputsRead read) {
            if (!self) return;
            emit self->reportInputsRead(read.has_value());
            if (read) {
                use(report, *read);
                return;
            }
            const bool none = read.error().kind == ReportInputsFile::ReadError::Kind::none;
            self->showToast(
                self->localized(none ? TextKey::pDFHistoryNoInputs : TextKey::pDFHistoryUnreadable),
                FontCatalogue::boldSystemFont(14));
            if (unread) unread();
        });
}

void PDFHistoryViewController::openInCalculator(int row) {
    QPointer<PDFHistoryViewController> self = this;
    withInputs(row, [self](const std::filesystem::path&, const ReportInputs& report) {
        const auto open = [self, report] {
            if (self && self->didOpenInCalculator) self->didOpenInCalculator(report);
        };
        const bool prices = self->viewModel->replacesEditedPrices(report);
        const bool lifeCycle = self->viewModel->replacesLifeCycleSettings(report);
        if (!prices && !lifeCycle) {
            open();
            return;
        }
        // Opening stores the report's price forms and life-cycle settings: the user's own go
        // only when the user says so.
        QStringList message;
        if (prices) message << self->localized(TextKey::pDFHistoryReplacePricesMessage);
        if (lifeCycle) message << self->localized(TextKey::pDFHistoryReplaceLifeCycleMessage);
        auto* alert =
            new AlertController(self->localized(prices ? TextKey::pDFHistoryReplacePricesTitle
                                                       : TextKey::pDFHistoryReplaceLifeCycleTitle),
                                message.join(' '));
        alert->setObjectName("replaceEditedPricesAlert");
        alert->addAction(
            {self->localized(TextKey::pDFAlertCancel), AlertController::Style::cancel, {}});
        alert->addAction({self->localized(TextKey::pDFHistoryReplacePricesReplace),
                          AlertController::Style::destructive, open});
        self->present(alert);
    });
}

void PDFHistoryViewController::exportWorkbook(int row) {
    QPointer<PDFHistoryViewController> self = this;
    withInputs(
        row,
        [self](const std::filesystem::path& source, const ReportInputs& report) {
            const QString name =
                QString::fromStdString(self->viewModel->workbookLocation(source).string());
            const QString filter = "Excel (*.xlsx)";
            const QString path = self->chooseExportFile
                                     ? self->chooseExportFile(name, filter)
                                     : QFileDialog::getSaveFileName(self, QString(), name, filter);
            if (!self || path.isEmpty()) return;
            const bool written = self->viewModel->exportWorkbook(
                report, source, QFile::encodeName(path).toStdString());
            self->showToast(self->localized(written ? TextKey::calculatorExportSaved
                                                    : TextKey::calculatorExportFailed),
                            FontCatalogue::boldSystemFont(14));
            emit self->workbookExported(written ? path : QString());
        },
        [self] {
            if (self) emit self->workbookExported(QString());
        });
}

void PDFHistoryViewController::saveCommitteePackOf(int row) {
    QPointer<PDFHistoryViewController> self = this;
    withInputs(
        row,
        [self](const std::filesystem::path& source, const ReportInputs& report) {
            // Beside the report's workbook, under the report's name.
            const QString name = QString::fromStdString(
                self->viewModel->workbookLocation(source).replace_extension(".pdf").string());
            const QString filter = "PDF (*.pdf)";
            const QString path = self->chooseExportFile
                                     ? self->chooseExportFile(name, filter)
                                     : QFileDialog::getSaveFileName(self, QString(), name, filter);
            if (!self || path.isEmpty()) return;
            const auto written = self->saveCommitteePack(report, reportDisplayInfo(source),
                                                         QFile::encodeName(path).toStdString());
            if (!written) Log::write("Committee pack not written: " + written.error());
            self->showToast(
                self->localized(written ? TextKey::calculatorPackSaved
                                        : TextKey::calculatorPackFailed) +
                    (written ? QString() : " " + QString::fromStdString(written.error())),
                FontCatalogue::boldSystemFont(14));
            emit self->committeePackSaved(written ? path : QString());
        },
        [self] {
            if (self) emit self->committeePackSaved(QString());
        });
}

void PDFHistoryViewController::syncButtonPressed() {
    QPointer<PDFHistoryViewController> self = this;
    viewModel->syncUnsentReports([self](ReportHistory::SyncSummary summary) {
        if (self) emit self->syncFinished(summary);
    });
}
