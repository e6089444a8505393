#pragma once

#include <QPointer>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/SerialQueue.h"
#include "platform/ui/BaseViewController.h"
#include "reports/PDFDocumentCheck.h"
#include "reports/PDFPreviewViewModel.h"

class QLabel;
class QToolButton;
class QVBoxLayout;
class ShareMenu;

// One saved report: the page shown to the window's width in a continuous white column
// (`pageView`, made by the PDF view module), its save date, back, and share (a desktop share
// menu), enabled while the service can be reached; after a share the service is told of it.
// The report is read and checked (PDFDocumentCheck) on a thread of the screen's own before
// the renderer is given it, and the pages follow once it has passed. A report that cannot be
// read, or asks more than a report may, leaves the page column to a message saying so and
// shares nothing. Without the PDF view module (or the PDF file module that checks) a message
// says that the pages cannot be shown here, and the report, its date and its share stay.
// Set `pdfUrl`, the date and the view model before the screen is loaded. Main thread only.
class PDFPreviewViewController final : public BaseViewController {
    Q_OBJECT

public:
    explicit PDFPreviewViewController(QWidget* parent = nullptr);
    ~PDFPreviewViewController() override;

    std::optional<std::filesystem::path> pdfUrl;
    QString date;
    std::shared_ptr<PDFPreviewViewModel> viewModel;
    std::function<void()> didPressBack;

    QWidget* pageView = nullptr;  // the report's pages, once shown
    // Once the report has been checked: whether its pages are shown (pagesChecked).
    std::optional<bool> pagesShown;
    QLabel* unavailableLabel;  // shown when the report's pages cannot be shown
    QLabel* dateLabel;
    QToolButton* backButton;
    QToolButton* shareButton;
    // The menu of the last share, while it is open.
    QPointer<ShareMenu> shareMenu;

signals:
    // The probe has answered and the share button shows it.
    void shareAvailabilityChecked(bool available);
    // The share menu has been shown.
    void shareMenuShown(ShareMenu* menu);
    // The report has been checked: its pages are shown, or a message says why not.
    void pagesChecked(bool shown);

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    void shareButtonPressed();
    void showUnavailable(const char* key);
    void showChecked(Result<std::string, PDFDocumentCheck::Refused> checked);
    // The pages are there to show, or the report at least to share: its date is shown too.
    void showReport(QWidget* pages);
    void finishCheck(bool shown);

    QVBoxLayout* const column;
    bool shareable = false;  // the report's file is there to share
    // Made at the first check; ending the screen waits for the check under way.
    std::unique_ptr<SerialQueue> checking;
};
