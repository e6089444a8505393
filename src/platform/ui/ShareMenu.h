#pragma once

#include <QMenu>
#include <QString>

class QAction;
class QWidget;

// What a desktop offers for sharing a file, as a menu on the share button: Save a copy…
// (a file dialog), Open in the default viewer, Copy the file (to the clipboard as a
// file) and Show in folder. Main thread only.
class ShareMenu final : public QMenu {
    Q_OBJECT

public:
    ShareMenu(QString filePath, QWidget* parent = nullptr);

    const QString& filePath() const { return path; }

    QAction* saveCopyAction;
    QAction* openAction;
    QAction* copyAction;
    QAction* showInFolderAction;

    // Copies the file to `destination`, replacing a file there; says whether it could.
    bool saveCopy(const QString& destination) const;
    // Puts the file on the clipboard as a file (its URL), as file managers paste it.
    void copyToClipboard() const;

private:
    void saveCopyChosen();

    QString path;
};
