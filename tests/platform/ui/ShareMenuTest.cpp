#include <sys/stat.h>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "platform/StringTable.h"
#include "platform/ui/BaseViewController.h"
#include "platform/ui/ShareMenu.h"
#include "session/LocalizationSystem.h"
#include "shell/AppDependencies.h"

// The desktop share menu of a downloaded or saved file. The desktop itself is stood in
// for by a URL handler, so that no viewer or file manager starts.

namespace {

class DesktopStandIn final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A screen with a button and a small PDF-like file to share.
struct Sharing {
    BaseViewController screen;
    QToolButton* button = new QToolButton(&screen);
    QString file;
    bool shown = false;

    Sharing() {
        const auto folder = TestSupport::home() / "tmp" / "0F1E2D3C";
        std::filesystem::create_directories(folder);
        TestSupport::writeFile(folder / "TRX-Report.pdf", "%PDF-1.4 shared\n");
        file = QString::fromStdString((folder / "TRX-Report.pdf").string());
        shown = UiTestSupport::showPhoneSized(screen);
    }
};

// The save-a-copy dialog that Save a copy… opens over the sharing screen, once it shows.
QFileDialog* saveCopyDialog(Sharing& sharing, ShareMenu& menu) {
    menu.saveCopyAction->trigger();
    QFileDialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = sharing.screen.findChild<QFileDialog*>("saveCopyDialog");
            return dialog && dialog->isVisible();
        },
        UiTestSupport::patienceMs);
    return shown ? dialog : nullptr;
}

QStringList entries(const QMenu& menu) {
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles << action->text();
    return titles;
}

}  // namespace

class ShareMenuTest final : public QObject {
    Q_OBJECT

private slots:
    void offersTheFourDesktopActionsBelowItsButtonAndGoesWhenClosed();
    void copyPutsTheFileOnTheClipboardAsFileManagersPasteIt();
    void openAndShowInFolderHandTheFileAndItsFolderToTheDesktop();
    void saveACopyReplacesAFileOfThatNameAndLeavesTheOriginal();
    void speaksTheLanguageInUseInItsEntriesAndItsSaveDialog_data();
    void speaksTheLanguageInUseInItsEntriesAndItsSaveDialog();
    void aCopyThatCannotBeSavedSaysWhy();
};

void ShareMenuTest::offersTheFourDesktopActionsBelowItsButtonAndGoesWhenClosed() {
    Sharing sharing;
    QVERIFY(sharing.shown);
    QPointer<ShareMenu> menu =
        new ShareMenu(sharing.file, UiTestSupport::standardTexts(), &sharing.screen);
    QCOMPARE(entries(*menu), QStringList({"Save a copy…", "Open in the default viewer",
                                          "Copy the file", "Show in folder"}));

    menu->present(sharing.button);
    QTRY_VERIFY(menu->isVisible());
    const QPoint below = sharing.button->mapToGlobal(QPoint(0, sharing.button->height()));
    QCOMPARE(menu->geometry().topLeft(), below);

    menu->close();
    QTRY_VERIFY(!menu);
}

void ShareMenuTest::copyPutsTheFileOnTheClipboardAsFileManagersPasteIt() {
    Sharing sharing;
    QVERIFY(sharing.shown);
    auto* menu = new ShareMenu(sharing.file, UiTestSupport::standardTexts(), &sharing.screen);
    menu->copyAction->trigger();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(sharing.file)});
    QCOMPARE(copied->data("x-special/gnome-copied-files"),
             "copy\n" + QUrl::fromLocalFile(sharing.file).toEncoded());
}

void ShareMenuTest::openAndShowInFolderHandTheFileAndItsFolderToTheDesktop() {
    Sharing sharing;
    QVERIFY(sharing.shown);
    DesktopStandIn desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    auto* menu = new ShareMenu(sharing.file, UiTestSupport::standardTexts(), &sharing.screen);
    menu->openAction->trigger();
    menu->showInFolderAction->trigger();
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(desktop.opened,
             QList<QUrl>({QUrl::fromLocalFile(sharing.file),
                          QUrl::fromLocalFile(QFileInfo(sharing.file).absolutePath())}));
}

void ShareMenuTest::saveACopyReplacesAFileOfThatNameAndLeavesTheOriginal() {
    Sharing sharing;
    QVERIFY(sharing.shown);
    ShareMenu menu(sharing.file, UiTestSupport::standardTexts(), &sharing.screen);
    // The save dialog has asked before a file is replaced.
    const auto target = TestSupport::home() / "Report copy.pdf";
    TestSupport::writeFile(target, "an older report");
    QVERIFY(menu.saveCopy(QString::fromStdString(target.string())));
    QCOMPARE(TestSupport::readFile(target), std::string("%PDF-1.4 shared\n"));
    // Saving it onto itself keeps it.
    QVERIFY(menu.saveCopy(sharing.file));
    QCOMPARE(TestSupport::readFile(sharing.file.toStdString()), std::string("%PDF-1.4 shared\n"));
    // Only a regular file is replaced: a pipe (or a device) of that name stays as it is.
    const auto pipe = TestSupport::home() / "pipe.pdf";
    std::filesystem::remove(pipe);
    QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
    QVERIFY(!menu.saveCopy(QString::fromStdString(pipe.string())));
    QVERIFY(std::filesystem::is_fifo(pipe));
}

void ShareMenuTest::speaksTheLanguageInUseInItsEntriesAndItsSaveDialog_data() {
    QTest::addColumn<QString>("language");
    // Qt's own labels and buttons of its file dialog, as the system's Qt translations give
    // them: the folder, the name, the kind of file; Save and Cancel.
    QTest::addColumn<QStringList>("qtTexts");
    QTest::newRow("en") << QString("en")
                        << QStringList{"Look in:", "File &name:", "Files of type:", "&Save",
                                       "Cancel"};
    QTest::newRow("fr") << QString("fr")
                        << QStringList{"Voir dans :", "&Nom de fichier :", "Fichiers de type :",
                                       "&Enregistrer", "Annuler"};
    QTest::newRow("de") << QString("de")
                        << QStringList{"Suchen in:", "Datei&name:", "Dateien des Typs:",
                                       "S&peichern", "Abbrechen"};
    QTest::newRow("es") << QString("es")
                        << QStringList{"Ver en:", "&Nombre de fichero:", "Ficheros de tipo:",
                                       "&Guardar", "Cancelar"};
}

void ShareMenuTest::speaksTheLanguageInUseInItsEntriesAndItsSaveDialog() {
    QFETCH(QString, language);
    QFETCH(QStringList, qtTexts);
    AppDependencies::standardLocalization().setLanguage(language.toStdString());
    const auto table = StringTable::forLanguage(language.toStdString());
    QVERIFY(table);
    const auto text = [&](const char* key) {
        const std::string* found = table->find(key);
        return found ? QString::fromStdString(*found) : QString("no text for ") + key;
    };
    Sharing sharing;
    QVERIFY(sharing.shown);
    QPointer<ShareMenu> menu =
        new ShareMenu(sharing.file, UiTestSupport::standardTexts(), &sharing.screen);
    QCOMPARE(entries(*menu), QStringList({text("Share.SaveCopy"), text("Share.Open"),
                                          text("Share.CopyFile"), text("Share.ShowInFolder")}));

    // Save a copy… asks where in the same language, and the dialog outlives the menu.
    QFileDialog* dialog = saveCopyDialog(sharing, *menu);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), text("Share.SaveCopy.Title"));
    QCOMPARE(dialog->nameFilters(), QStringList{text("Share.SaveCopy.PDFDocuments") + " (*.pdf)"});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Qt's own parts of the dialog speak the same language, read as a person reads them.
    QStringList shown;
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        auto* label = dialog->findChild<QLabel*>(name);
        QVERIFY2(label && label->isVisible(), name);
        shown << label->text();
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    shown << buttons->button(QDialogButtonBox::Save)->text()
          << buttons->button(QDialogButtonBox::Cancel)->text();
    QCOMPARE(shown, qtTexts);
    delete menu;
    const auto target = TestSupport::home() / ("Copy " + language.toStdString() + ".pdf");
    dialog->selectFile(QString::fromStdString(target.string()));
    QSignalSpy toasts(&sharing.screen, &BaseViewController::toastShown);
    static_cast<QDialog*>(dialog)->accept();  // as its Save button does
    // Copied off the window's thread; the screen then says so.
    QVERIFY(toasts.wait(UiTestSupport::patienceMs));
    QCOMPARE(toasts.at(0).at(0).toString(), text("Share.SaveCopy.Saved"));
    QCOMPARE(TestSupport::readFile(target), std::string("%PDF-1.4 shared\n"));
}

// A copy that cannot be written is no silent failure: the screen says why, in the system's
// words, and nothing is replaced.
void ShareMenuTest::aCopyThatCannotBeSavedSaysWhy() {
    Sharing sharing;
    QVERIFY(sharing.shown);
    const auto readOnly = TestSupport::home() / "read-only";
    std::filesystem::create_directories(readOnly / "a folder.pdf");
    auto* menu = new ShareMenu(sharing.file, UiTestSupport::standardTexts(), &sharing.screen);
    QFileDialog* dialog = saveCopyDialog(sharing, *menu);
    QVERIFY(dialog);
    delete menu;
    QSignalSpy toasts(&sharing.screen, &BaseViewController::toastShown);
    // A folder where the copy would go: the dialog would not let a person choose it, but a
    // folder may appear under the name chosen meanwhile.
    emit dialog->fileSelected(QString::fromStdString((readOnly / "a folder.pdf").string()));
    QVERIFY(toasts.wait(UiTestSupport::patienceMs));
    const QString said = toasts.at(0).at(0).toString();
    QVERIFY2(
        said.startsWith("The copy could not be saved: ") && said.endsWith("not a regular file"),
        qPrintable(said));
    QVERIFY(std::filesystem::is_directory(readOnly / "a folder.pdf"));
    dialog->reject();
}

VELMORA_UI_TEST_MAIN(ShareMenuTest)
#include "ShareMenuTest.moc"
