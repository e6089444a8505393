#pragma once

#include <QMenu>
#include <QString>

class QAction;
class QFileDialog;

// The desktop's share sheet: a menu on a button of the screen, offering one file.
// "Save a copy…" asks where (a save dialog over the screen) and copies the file there;
// "Open in the default viewer" and "Show in folder" hand the file, or its folder, to the
// desktop; "Copy the file" puts it on the clipboard as file managers paste it.
// Main thread only.
class ShareMenu final : public QMenu {
    Q_OBJECT

public:
    // `parent` is the screen the menu and its save dialog belong to.
    ShareMenu(QString file, QWidget* parent);

    const QString& file() const { return path; }
    // Pops up below `anchor`; the menu deletes itself once closed.
    void present(QWidget* anchor);

    QAction* saveCopyAction;
    QAction* openAction;
    QAction* copyAction;
    QAction* showInFolderAction;

private:
    void saveCopy();

    QString path;
};
