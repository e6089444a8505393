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

#include "platform/Log.h"

ShareMenu::ShareMenu(QString filePath, QWidget* parent) : QMenu(parent), path(std::move(filePath)) {
    saveCopyAction = addAction(tr("Save a copy…"), this, &ShareMenu::saveCopyChosen);
    openAction = addAction(tr("Open in the default viewer"), this,
                           [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    copyAction = addAction(tr("Copy the file"), this, &ShareMenu::copyToClipboard);
    showInFolderAction = addAction(tr("Show in folder"), this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
}

bool ShareMenu::saveCopy(const QString& destination) const {
    if (QFileInfo(destination).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return true;
    QFile::remove(destination);
    if (QFile::copy(path, destination)) return true;
    Log::write("Share: the file could not be copied to " + destination.toStdString());
    return false;
}

void ShareMenu::copyToClipboard() const {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    // File managers of GNOME take this form of a copied file.
    data->setData("x-special/gnome-copied-files", "copy\n" + QUrl::fromLocalFile(path).toEncoded());
    QApplication::clipboard()->setMimeData(data);
}

void ShareMenu::saveCopyChosen() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString destination = QFileDialog::getSaveFileName(
        parentWidget(), tr("Save a copy"), folder + "/" + QFileInfo(path).fileName(),
        tr("PDF documents (*.pdf)"));
    if (!destination.isEmpty()) saveCopy(destination);
}
