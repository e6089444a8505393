#include "UiTestSupport.h"

#include <stdlib.h>

#include <QAbstractButton>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextLayout>
#include <filesystem>

#include "catalogue/SharedDB.h"
#include "platform/FileLocations.h"
#include "platform/MainQueue.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/QtMainQueue.h"
#include "reports/VelmoraFileManager.h"
#include "session/ui/QtTranslations.h"
#include "shell/AppDependencies.h"
#include "shell/ui/MainCoordinator.h"

namespace UiTestSupport {

Home::Home() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-ui-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    const std::filesystem::path folder = root;
    for (const char* part : {"home", "cache", "runtime", "data"}) {
        std::filesystem::create_directories(folder / part);
    }
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("VELMORA_HOME", (folder / "home").c_str(), 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

Home::~Home() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::shared_ptr<void> prepareApplication() {
    Appearance::apply();
    QtMainQueue::bind();
    // Qt's own texts follow the app's language, as the application wires them.
    auto qtTexts = std::make_shared<QtTranslations>(AppDependencies::standardLocalization());
    return std::shared_ptr<void>(nullptr, [qtTexts](void*) mutable {
        qtTexts.reset();
        MainQueue::unbind();
    });
}

void finishQueuedWork() {
    AppDependencies::standardStore().finishQueuedWork([] { QCoreApplication::processEvents(); });
}

TextLookup standardTexts() {
    return AppDependencies::standard().texts;
}

bool showPhoneSized(QWidget& widget) {
    widget.resize(390, 844);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget, patienceMs);
}

QString screenshotPath(const QString& fileName) {
    QDir().mkpath(VELMORA_SCREENSHOT_DIR);
    return QString(VELMORA_SCREENSHOT_DIR) + "/" + fileName;
}

void screenshot(QWidget& widget, const QString& name) {
    const QString path = screenshotPath(name + ".png");
    if (!widget.grab().save(path)) qWarning("could not write the picture %s", qPrintable(path));
}

QColor colorAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point * widget.devicePixelRatio());
}

void tap(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
}

App::App() {
    auto dependencies = AppDependencies::standard();
    dependencies.service = service;
    coordinator = std::make_shared<MainCoordinator>(window, dependencies);
    coordinator->start();
    shown = showPhoneSized(window);
}

App::~App() {
    coordinator.reset();
}

bool readsInOrder(const QLabel& label, const QString& part) {
    const QString text = label.text();
    const int from = text.indexOf(part);
    if (from < 0 || part.isEmpty()) return false;
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setTextDirection(label.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    if (from + part.size() > line.textStart() + line.textLength()) return false;
    for (int at = from; at + 1 < from + part.size(); ++at) {
        if (!(line.cursorToX(at) < line.cursorToX(at + 1))) return false;
    }
    return true;
}

QString reportsFolder() {
    return QString::fromStdString(
        (FileLocations::documents() / VelmoraFileManager::folderName).string());
}

bool isDatedIn(const QString& offered, const QString& folder, const QString& name,
               const QString& extension) {
    const QFileInfo file(offered);
    if (QDir(file.path()) != QDir(folder)) return false;
    const QDate today = QDate::currentDate();
    for (const QDate day : {today, today.addDays(-1)}) {
        if (file.fileName() == name + " " + day.toString("yyyy-MM-dd") + extension) return true;
    }
    return false;
}

}  // namespace UiTestSupport
