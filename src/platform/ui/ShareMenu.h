#pragma once

#include <QMenu>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Result.h"
#include "platform/TextLookup.h"

class QAction;
class QWidget;

// What a desktop offers for sharing a file, as a menu on the share button: Save a copy…
// (a file dialog; the bytes are copied on a thread of their own, and the screen the menu
// belongs to then says in a toast that the copy is saved, or why it is not), Open in the
// default viewer, Copy the file (to the clipboard as a file) and Show in folder. Its texts,
// and those of the save-a-copy dialog and its toasts, come from the string tables through
// the lookup it is given, when it is made. Main thread only.
class ShareMenu final : public QMenu {
    Q_OBJECT

public:
    ShareMenu(QString filePath, const TextLookup& texts, QWidget* parent = nullptr);

    const QString& filePath() const { return path; }
    // Where the save-a-copy dialog opens (the documents folder until this is set), and what
    // hears of each copy saved, so that the next dialog can open in its folder.
    using CopySaved = std::function<void(const std::filesystem::path& copy)>;
    void setCopyFolder(std::filesystem::path folder, CopySaved saved);
    // Pops up below `anchor` (the button that shares), inside the window as far as it
    // fits there; the menu deletes itself once it has closed, whichever way.
    void present(QWidget* anchor);

    QAction* saveCopyAction;
    QAction* openAction;
    QAction* copyAction;
    QAction* showInFolderAction;

    // Copies the file to `destination`, for its user alone, replacing a regular file there
    // but nothing else (AtomicFile::replaceRegular); or why it could not, in the system's
    // words ("Permission denied"). Any thread.
    Result<void, std::string> saveCopy(const QString& destination) const;
    // Puts the file on the clipboard as a file (its URL), as file managers paste it.
    void copyToClipboard() const;

private:
    // A file dialog over the menu's parent, modal to its window, that outlives the menu:
    // the file's name in the copy folder suggested, PDF documents offered.
    void saveCopyChosen();
    static Result<void, std::string> copyFile(const QString& source, const QString& destination);

    QString path;
    QString saveCopyTitle;
    QString pdfDocuments;
    QString copySavedText;
    QString copyFailedText;  // with "%@" for the reason
    std::filesystem::path copyFolder;
    CopySaved copySaved;
};
