#include "platform/ui/ShareMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "platform/Log.h"

namespace {

void openOnDesktop(const QString& file) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        Log::write("Share: the desktop could not open " + file.toStdString());
    }
}

}  // namespace

ShareMenu::ShareMenu(QString file, QWidget* parent)
    : QMenu(parent),
      saveCopyAction(addAction("Save a copy…")),
      openAction(addAction("Open in the default viewer")),
      copyAction(addAction("Copy the file")),
      showInFolderAction(addAction("Show in folder")),
      path(std::move(file)) {
    setObjectName("shareMenu");
    connect(saveCopyAction, &QAction::triggered, this, &ShareMenu::saveCopy);
    connect(openAction, &QAction::triggered, this, [file = path] { openOnDesktop(file); });
    connect(copyAction, &QAction::triggered, this, [file = path] {
        const QUrl url = QUrl::fromLocalFile(file);
        auto* data = new QMimeData;
        data->setUrls({url});
        // What GNOME's and other freedesktop file managers read to paste a copied file.
        data->setData("x-special/gnome-copied-files", "copy\n" + url.toEncoded());
        QApplication::clipboard()->setMimeData(data);
    });
    connect(showInFolderAction, &QAction::triggered, this,
            [file = path] { openOnDesktop(QFileInfo(file).absolutePath()); });
}

void ShareMenu::present(QWidget* anchor) {
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
    popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void ShareMenu::saveCopy() {
    // Owned by the screen, since the menu is gone once the dialog shows.
    auto* dialog = new QFileDialog(parentWidget(), saveCopyAction->text());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(QFileInfo(path).fileName());
    connect(dialog, &QFileDialog::fileSelected, dialog, [file = path](const QString& target) {
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(file).absoluteFilePath()) return;
        // The dialog has asked before an existing file is replaced.
        if (QFile::exists(target)) QFile::remove(target);
        if (!QFile::copy(file, target)) {
            Log::write("Share: cannot save a copy as " + target.toStdString());
        }
    });
    dialog->open();
}
