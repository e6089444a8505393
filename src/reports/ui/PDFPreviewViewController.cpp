#include "reports/ui/PDFPreviewViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/ShareMenu.h"
#include "reports/VelmoraFileManager.h"
#include "reports/ui/PDFViewModule.h"

namespace {

QToolButton* imageButton(QWidget* parent, const char* image) {
    auto* button = new QToolButton(parent);
    button->setIcon(ImageCatalogue::icon(image, QSize(24, 24)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

}  // namespace

PDFPreviewViewController::PDFPreviewViewController(QWidget* parent)
    : BaseViewController(parent),
      unavailableLabel(PlainText::label(new QLabel(this))),
      dateLabel(PlainText::label(new QLabel(this))),
      backButton(imageButton(this, "back")),
      shareButton(imageButton(this, "share")),
      column(BoxLayout::column(this, {0, 8, 0, 0}, 6)) {
    QPalette background = palette();
    background.setColor(QPalette::Window, ColorCatalogue::named("backgroundColor", Qt::white));
    setPalette(background);
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 10, 0);
    top->addWidget(backButton);
    top->addWidget(dateLabel, 1);
    top->addWidget(shareButton);
    column->addLayout(top);
    column->addWidget(unavailableLabel, 1);

    dateLabel->setAlignment(Qt::AlignCenter);
    dateLabel->setFont(screenTitleFont());
    QPalette dateText = dateLabel->palette();
    dateText.setColor(QPalette::WindowText, screenTitleColor());
    dateLabel->setPalette(dateText);

    unavailableLabel->setAlignment(Qt::AlignCenter);
    unavailableLabel->setWordWrap(true);
    unavailableLabel->hide();

    shareButton->setEnabled(false);
    connect(backButton, &QToolButton::clicked, this, [this] {
        if (didPressBack) didPressBack();
    });
    connect(shareButton, &QToolButton::clicked, this,
            &PDFPreviewViewController::shareButtonPressed);
}

PDFPreviewViewController::~PDFPreviewViewController() = default;

void PDFPreviewViewController::viewDidLoad() {
    backButton->setText(QString());
    shareButton->setText(QString());
    backButton->setAccessibleName(localized("Accessibility.Back"));
    shareButton->setAccessibleName(localized("Accessibility.Share"));
    setEscapeButton(backButton);
    if (!pdfUrl) return;
    // Opening a FIFO (or a device) named like a report would wait for a writer, and the
    // window with it: only a regular file is opened.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(*pdfUrl, failed)) {
        Log::write(VelmoraFileManager::loggedLine(
            "PDFPreviewViewController: " + pdfUrl->filename().string() +
                " is not a regular file; not opened",
            *pdfUrl));
        showUnavailable("PDF.Preview.Unavailable");
        return;
    }
    auto* module = ModuleLibrary::load<PDFViewModule>();
    if (!module) {
        // The report is still there to share, though its pages cannot be shown.
        Log::write(VelmoraFileManager::loggedLine("PDFPreviewViewController: no PDF view module; " +
                                                      pdfUrl->string() +
                                                      " is offered to share without its pages",
                                                  *pdfUrl));
        shareable = true;
        showUnavailable("PDF.Preview.ViewerUnavailable");
        dateLabel->setText(date);
        return;
    }
    pageView = module->makePageView(QString::fromStdString(pdfUrl->string()), this);
    if (!pageView) {
        showUnavailable("PDF.Preview.Unavailable");
        return;
    }
    column->insertWidget(column->indexOf(unavailableLabel), pageView, 1);
    shareable = true;
    dateLabel->setText(date);
}

void PDFPreviewViewController::showUnavailable(const char* key) {
    unavailableLabel->setText(localized(key));
    unavailableLabel->show();
}

void PDFPreviewViewController::viewDidAppear() {
    if (!viewModel) {
        shareButton->setEnabled(false);
        return;
    }
    QPointer<PDFPreviewViewController> self = this;
    viewModel->checkShareAvailable([self](bool reachable) {
        if (!self) return;
        self->shareButton->setEnabled(reachable);
        emit self->shareAvailabilityChecked(reachable);
    });
}

void PDFPreviewViewController::shareButtonPressed() {
    if (pdfUrl && shareable) {
        shareMenu = new ShareMenu(QString::fromStdString(pdfUrl->string()), texts(), this);
        if (viewModel) {
            const ExportFolder copies = viewModel->copyFolder();
            shareMenu->setCopyFolder(copies.folder(),
                                     [copies](const auto& copy) { copies.used(copy); });
        }
        shareMenu->present(shareButton);
        emit shareMenuShown(shareMenu);
    }
    // The usage report follows every press, shared or not.
    if (viewModel) viewModel->sendShareAnalytics();
}
