#include "platform/ui/ShareMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/ui/QtText.h"

ShareMenu::ShareMenu(QString filePath, const TextLookup& texts, QWidget* parent)
    : QMenu(parent),
      path(std::move(filePath)),
      saveCopyTitle(QtText::of(texts, "Share.SaveCopy.Title")),
      pdfDocuments(QtText::of(texts, "Share.SaveCopy.PDFDocuments")) {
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

bool ShareMenu::saveCopy(const QString& destination) const {
    return copyFile(path, destination);
}

bool ShareMenu::copyFile(const QString& source, const QString& destination) {
    if (QFileInfo(destination).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        Log::write("Share: the file could not be read: " + in.errorString().toStdString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    const auto written =
        AtomicFile::replaceRegular(QFile::encodeName(destination).toStdString(),
                                   std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                   FileLocations::privateFileMode);
    if (written) return true;
    Log::write("Share: the file could not be copied: " + written.error());
    return false;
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
    // The menu is gone by the time the user has chosen.
    connect(dialog, &QFileDialog::fileSelected, dialog,
            [source = path, saved = copySaved](const QString& destination) {
                if (copyFile(source, destination) && saved)
                    saved(QFile::encodeName(destination).toStdString());
            });
    dialog->open();
}
