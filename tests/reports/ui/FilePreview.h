#pragma once

#include <sys/stat.h>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "UiTestSupport.h"
#include "platform/ui/ShareMenu.h"
#include "reports/ui/PDFPreviewViewController.h"

// Waits until `screen` has checked its report and shown its pages or said why not (its check
// runs on a thread of its own); says whether the pages are shown.
inline bool pagesShownAfterCheck(PDFPreviewViewController& screen) {
    if (!screen.pagesShown) {
        QSignalSpy checked(&screen, &PDFPreviewViewController::pagesChecked);
        checked.wait(UiTestSupport::patienceMs);
    }
    return screen.pagesShown.value_or(false);
}

// The preview screen over a file of its own holding `bytes` (or over a file that is gone),
// loaded and shown phone-sized as the history opens it, its report checked.
struct FilePreview {
    QTemporaryDir folder;
    const QString path = folder.filePath("Review.pdf");
    PDFPreviewViewController screen;
    bool shown = false;

    explicit FilePreview(const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return;
        file.close();
        show();
    }

    struct Missing {};
    explicit FilePreview(Missing) { show(); }

    // A FIFO under the report's name, which no one writes to.
    struct Fifo {};
    explicit FilePreview(Fifo) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0) show();
    }

    void show() {
        screen.setTexts(UiTestSupport::standardTexts());
        screen.pdfUrl = path.toStdString();
        screen.date = "13 Dec 2026";
        screen.loadViewIfNeeded();
        shown = UiTestSupport::showPhoneSized(screen);
        pagesShownAfterCheck(screen);
    }

    // Whether it says that the report cannot be shown (`message`): the message in place of the
    // pages, no date, and a share press (the button enabled as a reachable service leaves it) that
    // offers no menu.
    bool saysUnavailable(const char* message = "PDF.Preview.Unavailable") {
        if (!screen.pagesShown || !screen.unavailableLabel->isVisible() || screen.pageView ||
            screen.unavailableLabel->text() !=
                QtText::of(UiTestSupport::standardTexts(), message) ||
            !screen.dateLabel->text().isEmpty())
            return false;
        screen.shareButton->setEnabled(true);
        UiTestSupport::tap(*screen.shareButton);
        return !screen.shareMenu;
    }
};
