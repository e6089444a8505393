#include "reports/ui/PDFHistoryViewController.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/TableView.h"
#include "reports/ui/PDFHistoryTableViewCell.h"

PDFHistoryViewController::PDFHistoryViewController(QWidget* parent)
    : BaseViewController(parent),
      titleLabel(new QLabel(this)),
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
    titleLabel->setText(localized("TabBar.pdfHistory.Button"));
    searchTextField->setPlaceholderText(localized("PDF.Search"));
    syncButton->setText(QString());
    syncButton->setAccessibleName(localized("Accessibility.Sync"));
    searchTextField->setAccessibleName(localized("Accessibility.Search.Reports"));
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
    cell->labelPdfName->setText(QString::fromStdString(info.name));
    cell->labelPdfDescription->setText(QString::fromStdString(info.description));
    cell->labelDate->setText(QString::fromStdString(info.date));
    cell->setAccessibleName(QString::fromStdString(info.name));
    cell->setAccessibleDescription(QString::fromStdString(info.description + ", " + info.date) +
                                   ". " + localized("Accessibility.Row.Description"));
    return cell;
}

void PDFHistoryViewController::didSelectRow(int row) {
    const ReportDisplayInfo info = viewModel->row(std::size_t(row));
    if (didSelectReport) didSelectReport(info.location, info.date);
}

QMenu* PDFHistoryViewController::makeRowMenu(int row) {
    auto* menu = new QMenu(this);
    auto inputs = viewModel->inputs(std::size_t(row));
    if (!inputs) {
        menu->addAction(localized("PDF.History.NoInputs"))->setEnabled(false);
        return menu;
    }
    QPointer<PDFHistoryViewController> self = this;
    connect(menu->addAction(localized("PDF.History.OpenInCalculator")), &QAction::triggered, this,
            [self, report = std::move(inputs).value()] {
                if (self && self->didOpenInCalculator) self->didOpenInCalculator(report);
            });
    QAction* workbook = menu->addAction(localized("Calculator.Export.Workbook"));
    workbook->setObjectName("exportWorkbookAction");
    connect(workbook, &QAction::triggered, this, [self, row] {
        if (self) self->exportWorkbook(row);
    });
    return menu;
}

void PDFHistoryViewController::exportWorkbook(int row) {
    const std::string stem = std::filesystem::path(viewModel->row(std::size_t(row)).name).stem();
    const QString name =
        QString::fromStdString((stem.empty() ? std::string("Velmora comparison") : stem) + ".xlsx");
    const QString filter = "Excel (*.xlsx)";
    const QString path = chooseExportFile
                             ? chooseExportFile(name, filter)
                             : QFileDialog::getSaveFileName(this, QString(), name, filter);
    if (path.isEmpty()) return;
    const bool written =
        viewModel->exportWorkbook(std::size_t(row), QFile::encodeName(path).toStdString());
    showToast(localized(written ? "Calculator.Export.Saved" : "Calculator.Export.Failed"),
              FontCatalogue::boldSystemFont(14));
    emit workbookExported(written ? path : QString());
}

void PDFHistoryViewController::syncButtonPressed() {
    QPointer<PDFHistoryViewController> self = this;
    viewModel->syncUnsentReports([self](ReportHistory::SyncSummary summary) {
        if (self) emit self->syncFinished(summary);
    });
}
