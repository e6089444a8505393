// The Velmora calculator: one window holding the navigation stack, driven by the main
// coordinator for the whole run.

#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "calculator/ui/ChartsModule.h"
#include "platform/Configuration.h"
#include "platform/FileLocations.h"
#include "platform/HttpEngineModule.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/ModuleLibrary.h"
#include "platform/StringTable.h"
#include "platform/TextKey.h"
#include "platform/ui/AfterFirstFrame.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/BaseViewController.h"
#include "platform/ui/FirstFrameReport.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/QtMainQueue.h"
#include "reports/PDFFileModule.h"
#include "reports/VelmoraFileManager.h"
#include "reports/WorkbookModule.h"
#include "reports/ui/PDFViewModule.h"
#include "session/ui/QtTranslations.h"
#include "shell/AppDependencies.h"
#include "shell/ui/MainCoordinator.h"
#include "webcalculator/DownloadFolders.h"
#include "webcalculator/ui/WebCalculatorProcess.h"

namespace {

// Says that a folder of the app's cannot be used (a link in its place, which is never
// followed) and why, in the desktop's language: the app's own choice of language is kept in
// a folder that must not be read before it is checked.
void sayFolderRefused(const FileLocations::Refused& refused) {
    Log::write(refused.reason);
    auto table = StringTable::forLanguage(QLocale::system().name().left(2).toStdString());
    if (!table) table = StringTable::forLanguage("en");
    const std::string* format = table ? table->find(TextKey::foldersRefused) : nullptr;
    QString text = format ? QString::fromStdString(*format) : QString("%@");
    text.replace("%@", QString::fromStdString(refused.folder.string()));
    QMessageBox::critical(nullptr, "Velmora", text);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system is opened, so that it works without a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "velmora " << Configuration::version() << '\n';
        return 0;
    }
    // Qt WebEngine, with the OpenGL context it shares, runs in the web calculator's page
    // process (WebCalculatorProcess), never here.
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationVersion(QString::fromStdString(Configuration::version()));
    // Loads every module as an installation must find it, and finds the web calculator's
    // page program beside them; says from where.
    if (argc == 2 && std::string_view(argv[1]) == "--check-modules") {
        const std::pair<const char*, bool> modules[] = {
            {HttpEngineModule::moduleFile, ModuleLibrary::load<HttpEngineModule>() != nullptr},
            {PDFFileModule::moduleFile, ModuleLibrary::load<PDFFileModule>() != nullptr},
            {PDFViewModule::moduleFile, ModuleLibrary::load<PDFViewModule>() != nullptr},
            {ChartsModule::moduleFile, ModuleLibrary::load<ChartsModule>() != nullptr},
            {WorkbookModule::moduleFile, ModuleLibrary::load<WorkbookModule>() != nullptr},
        };
        bool loadedAll = true;
        for (const auto& [file, loaded] : modules) {
            std::cout << (loaded ? "loaded " : "cannot load ")
                      << ModuleLibrary::location(file).string() << '\n';
            loadedAll = loadedAll && loaded;
        }
        const auto page = WebCalculatorProcess::location();
        std::error_code unknown;
        const bool found = page.is_absolute() && std::filesystem::is_regular_file(page, unknown) &&
                           ::access(page.c_str(), X_OK) == 0;
        std::cout << (found ? "found " : "cannot find ") << page.string() << '\n';
        return loadedAll && found ? 0 : 1;
    }
    // No folder of the app's is used through a link in its place: its target is never made
    // private, written into or listed.
    if (const auto folders = FileLocations::checkFolders({VelmoraFileManager::reportFolder()});
        !folders) {
        sayFolderRefused(folders.error());
        return 1;
    }
    // The first frame shows the launch picture, which needs neither fonts, nor string
    // tables, nor the store; the first screen is built behind it, after that frame.
    Appearance::applyStyle();
    QtMainQueue::bind();
    // A signed-in start sends at once (the catalogue download's probe); the transport
    // module, libcurl and its TLS stack load after the first screen (below), off the main
    // thread.
    HttpTransport::holdEngines();

    // The process-wide instances, wired after the first frame; they outlive the window
    // and its screens.
    std::optional<AppDependencies> wired;
    std::optional<QtTranslations> qtTexts;
    ApplicationWindow window;
    window.setWindowTitle("Velmora");
    window.resize(390, 844);
    window.show();

    std::shared_ptr<MainCoordinator> coordinator;
    // After the first frame: the first screen; then the transport module may load, and the
    // store opens unless that screen has read it: a store that cannot be opened still stops
    // the application, and a file that was no store has been moved aside by then, which the
    // screen on top says once.
    AfterFirstFrame::run(application, [&application, &wired, &qtTexts, &window, &coordinator] {
        // Wired once and handed down by the coordinators; the string table of the
        // start-up language and its one look-up (texts) load with them, and Qt's own
        // texts follow that language.
        const AppDependencies& dependencies = wired.emplace(AppDependencies::standard());
        qtTexts.emplace(dependencies.localization);
        // Every store write is saved by the update that makes it; what leaving the
        // foreground must not lose is the user defaults.
        QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                         [&defaults = dependencies.defaults](Qt::ApplicationState state) {
                             if (state != Qt::ApplicationActive) defaults.synchronize();
                         });
        Appearance::applyFonts();
        // Started before it is shown, the first screen comes without a push animation.
        auto* navigation = new NavigationController(&window);
        coordinator = std::make_shared<MainCoordinator>(*navigation, dependencies);
        coordinator->start();
        window.setRootView(navigation);
        window.setWindowIcon(ImageCatalogue::icon("icon", QSize(64, 64)));
        FirstFrameReport::screenShown(window);

        HttpTransport::releaseEngines();
        // Downloads of a run that ended with the web calculator open.
        DownloadFolders::removeStale();
        dependencies.store.persistentContainer();
        if (!PersistentContainer::takeMovedAsideNotice(dependencies.defaults)) return;
        if (auto* screen = navigation->topViewController())
            screen->showToast(screen->localized(TextKey::storeMovedAsideMessage),
                              FontCatalogue::boldSystemFont(14));
    });
    // Last, so that its first line comes before the work queued on the same expose.
    FirstFrameReport::install(application, FirstFrameReport::Until::firstScreen);
    const int status = QApplication::exec();
    // An exchange still waiting for a first screen that never came gets its engine now, so
    // that the transport can end; an engine being made (a quit just after the first
    // screen) is finished before the exit handlers tear its TLS stack down.
    HttpTransport::releaseEngines();
    HttpTransport::waitForEnginesBeingMade();
    HttpTransport::shared().joinEngineMaker();

    coordinator.reset();
    qtTexts.reset();
    // Work still queued finishes while the main queue can take what it posts.
    if (wired) wired->store.finishQueuedWork([] { QCoreApplication::processEvents(); });
    MainQueue::unbind();
    return status;
}
