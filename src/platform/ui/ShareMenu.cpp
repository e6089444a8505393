#include "platform/ui/ShareMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/SerialQueue.h"
#include "platform/TextKey.h"
#include "platform/ui/BaseViewController.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/QtText.h"

ShareMenu::ShareMenu(QString filePath, const TextLookup& texts, QWidget* parent)
    : QMenu(parent),
      path(std::move(filePath)),
      saveCopyTitle(QtText::of(texts, "Share.SaveCopy.Title")),
      pdfDocuments(QtText::of(texts, "Share.SaveCopy.PDFDocuments")),
      copySavedText(QtText::of(texts, TextKey::shareSaveCopySaved)),
      copyFailedText(QtText::of(texts, TextKey::shareSaveCopyFailed)) {
    saveCopyAction =
        addAction(QtText::of(texts, "Share.SaveCopy"), this, &ShareMenu::saveCopyChosen);
    openAction = addAction(QtText::of(texts, "Share.Open"), this,
                           [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    copyAction = addAction(QtText::of(texts, "Share.CopyFile"), this, &ShareMenu::copyToClipboard);
    showInFolderAction = addAction(QtText::of(texts, "Share.ShowInFolder"), this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
}

void ShareMenu::present(QWidget* anchor) {
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
    // Below the button, moved left as far as the window's right edge asks: a button at
    // the right of a narrow window would hang the menu out of it.
    const QWidget* window = anchor->window();
    const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    at.setX(std::max(bounds.left(), std::min(at.x(), bounds.right() + 1 - sizeHint().width())));
    popup(at);
}

Result<void, std::string> ShareMenu::saveCopy(const QString& destination) const {
    return copyFile(path, destination);
}

namespace {

// A shared file is a report or a download: at most this much is copied, and a pipe or a
// device under its name is never waited on.
constexpr std::size_t maxCopiedBytes = 256 * 1024 * 1024;

// The system's words at the end of an error ("…: Permission denied").
std::string reasonOf(const std::string& error) {
    const auto colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

// The copies run one at a time, off the window's thread, for as long as the app runs.
SerialQueue& copies() {
    static SerialQueue queue("share copies");
    return queue;
}

}  // namespace

Result<void, std::string> ShareMenu::copyFile(const QString& source, const QString& destination) {
    if (QFileInfo(destination).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return {};
    const auto bytes = BoundedFile::read(QFile::encodeName(source).toStdString(), maxCopiedBytes);
    if (!bytes) {
        Log::write("Share: the file could not be read: " + bytes.error());
        return reasonOf(bytes.error());
    }
    const auto written = AtomicFile::replaceRegular(QFile::encodeName(destination).toStdString(),
                                                    *bytes, FileLocations::privateFileMode);
    if (written) return {};
    Log::write("Share: the file could not be copied: " + written.error());
    return reasonOf(written.error());
}

void ShareMenu::copyToClipboard() const {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    // File managers of GNOME take this form of a copied file.
    data->setData("x-special/gnome-copied-files", "copy\n" + QUrl::fromLocalFile(path).toEncoded());
    QApplication::clipboard()->setMimeData(data);
}

void ShareMenu::setCopyFolder(std::filesystem::path folder, CopySaved saved) {
    copyFolder = std::move(folder);
    copySaved = std::move(saved);
}

void ShareMenu::saveCopyChosen() {
    const QString folder = copyFolder.empty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QString::fromStdString(copyFolder.string());
    auto* dialog =
        new QFileDialog(parentWidget(), saveCopyTitle, folder + "/" + QFileInfo(path).fileName(),
                        pdfDocuments + " (*.pdf)");
    dialog->setObjectName("saveCopyDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The menu is gone by the time the user has chosen, and the dialog once the copy is made;
    // the screen says how it went, if it is still there.
    QPointer<QWidget> owner = parentWidget();
    connect(dialog, &QFileDialog::fileSelected, dialog,
            [source = path, saved = copySaved, owner, savedText = copySavedText,
             failedText = copyFailedText](const QString& destination) {
                copies().addOperation([=] {
                    auto copied =
                        std::make_shared<Result<void, std::string>>(copyFile(source, destination));
                    QCoreApplication* application = QCoreApplication::instance();
                    if (!application) return;  // the app has ended meanwhile
                    QMetaObject::invokeMethod(application, [=] {
                        if (*copied && saved) saved(QFile::encodeName(destination).toStdString());
                        auto* screen = owner.data();
                        while (screen && !qobject_cast<BaseViewController*>(screen))
                            screen = screen->parentWidget();
                        if (!screen) return;
                        static_cast<BaseViewController*>(screen)->showToast(
                            *copied ? savedText
                                    : QString(failedText)
                                          .replace("%@", QString::fromStdString(copied->error())),
                            FontCatalogue::boldSystemFont(14));
                    });
                });
            });
    dialog->open();
}
