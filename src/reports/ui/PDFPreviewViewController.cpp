#include "reports/ui/PDFPreviewViewController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "platform/TextKey.h"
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
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    shareButton->setAccessibleName(localized(TextKey::accessibilityShare));
    setEscapeButton(backButton);
    if (!pdfUrl) return;
    // Opening a FIFO (or a device) named like a report would wait for a writer, and the
    // window with it: only a regular file is opened.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(*pdfUrl, failed)) {
        Log::write("PDFPreviewViewController: " + VelmoraFileManager::loggedName(*pdfUrl) +
                   " is not a regular file; not opened");
        showUnavailable(TextKey::pDFPreviewUnavailable);
        finishCheck(false);
        return;
    }
    // Read and checked off the window's thread: a crafted file would otherwise have the
    // renderer decode gigabytes on it.
    if (!checking) checking = std::make_unique<SerialQueue>("report preview");
    QPointer<PDFPreviewViewController> self = this;
    checking->addOperation([self, file = *pdfUrl] {
        // Shared, not copied: the report's bytes go on to the page view.
        auto checked = std::make_shared<Result<std::string, PDFDocumentCheck::Refused>>(
            PDFDocumentCheck::read(file));
        QMetaObject::invokeMethod(qApp, [self, checked] {
            if (self) self->showChecked(std::move(*checked));
        });
    });
}

void PDFPreviewViewController::showChecked(Result<std::string, PDFDocumentCheck::Refused> checked) {
    using Kind = PDFDocumentCheck::Refused::Kind;
    if (!checked && checked.error().kind != Kind::unavailable) {
        showUnavailable(checked.error().kind == Kind::overBound ? TextKey::pDFPreviewTooDemanding
                                                                : TextKey::pDFPreviewUnavailable);
        finishCheck(false);
        return;
    }
    auto* module = checked ? ModuleLibrary::load<PDFViewModule>() : nullptr;
    if (!module) {
        // The report is still there to share, though its pages cannot be shown.
        Log::write("PDFPreviewViewController: no PDF " + std::string(checked ? "view" : "file") +
                   " module; " + VelmoraFileManager::loggedName(*pdfUrl) +
                   " is offered to share without its pages");
        showUnavailable(TextKey::pDFPreviewViewerUnavailable);
        showReport(nullptr);
        finishCheck(false);
        return;
    }
    QWidget* pages =
        module->makePageView(QByteArray(checked->data(), qsizetype(checked->size())),
                             QString::fromStdString(VelmoraFileManager::loggedName(*pdfUrl)), this);
    if (!pages) {
        showUnavailable(TextKey::pDFPreviewUnavailable);
        finishCheck(false);
        return;
    }
    showReport(pages);
    finishCheck(true);
}

void PDFPreviewViewController::finishCheck(bool shown) {
    pagesShown = shown;
    emit pagesChecked(shown);
}

void PDFPreviewViewController::showReport(QWidget* pages) {
    if (pages) {
        pageView = pages;
        column->insertWidget(column->indexOf(unavailableLabel), pageView, 1);
        // Added to a screen already shown: shown now, not at the next turn of the loop.
        pageView->show();
    }
    shareable = true;
    // Read from the report's file name.
    dateLabel->setText(PlainText::fileNamePart(date.toStdString()));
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
