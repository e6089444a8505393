#include "webcalculator/ui/TRXCalculatorViewController.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/TextKey.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShareMenu.h"
#include "webcalculator/DownloadPolicy.h"
#include "webcalculator/ui/PageAddress.h"
#include "webcalculator/ui/PageChannel.h"
#include "webcalculator/ui/WebCalculatorProcess.h"

namespace fs = std::filesystem;
using Kind = PageMessage::Kind;

namespace {

PageMessage messageOf(Kind kind) {
    PageMessage made;
    made.kind = kind;
    return made;
}

// Only an X display lets another process's window be embedded.
bool canEmbed() {
    return QGuiApplication::platformName() == "xcb";
}

// A regular file of its own at `file`, not a link to one elsewhere.
bool isRegularFile(const fs::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

TRXCalculatorViewController::TRXCalculatorViewController(QWidget* parent)
    : BaseViewController(parent),
      spinner(new ActivityIndicatorView(this)),
      backButton(new QToolButton(this)),
      profileButton(new QToolButton(this)),
      pageArea(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(20, 0, 20, 0);
    top->addWidget(backButton);
    top->addStretch(1);
    top->addWidget(profileButton);
    layout->addLayout(top);
    layout->addWidget(pageArea, 1);
    auto* pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    setBackButton(backButton);
    setProfileButton(profileButton);
    setTabOrder(backButton, profileButton);
    spinner->setColor(ColorCatalogue::named("blueColor", Qt::gray));
    spinner->resize(spinner->sizeHint());
    spinner->raise();

    connect(backButton, &QToolButton::clicked, this, [this] {
        if (didPressBack) didPressBack();
    });
    connect(profileButton, &QToolButton::clicked, this, [this] {
        if (didPressProfile) didPressProfile();
    });
}

TRXCalculatorViewController::~TRXCalculatorViewController() {
    // The embedded window is taken out of sight before its process goes.
    removeContainer();
    pageLink.reset();
}

void TRXCalculatorViewController::viewDidLoad() {
    // Named once the screen has its texts, in the language in use.
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    profileButton->setAccessibleName(localized(TextKey::accessibilityProfile));
    spinner->startAnimating();
    if (!viewModel) return;
    const auto url = viewModel->pageURL();
    if (!url) return;
    home = QUrl(QString::fromStdString(*url), QUrl::StrictMode);
    if (startPage) {
        pageLink = startPage();
    } else {
        auto process = std::make_unique<WebCalculatorProcess>();
        process->start();
        pageLink = std::move(process);
    }
    connect(pageLink.get(), &WebCalculatorPageLink::ended, this,
            [this](bool failed) { pageEnded(failed); });
    connect(&pageLink->channel(), &PageChannel::received, this,
            &TRXCalculatorViewController::receive);

    PageMessage open = messageOf(Kind::open);
    open.url = *url;
    open.timeout = viewModel->timeoutInterval;
    open.title = localized(TextKey::productTRXCalculator).toStdString();
    open.mimeTypes = viewModel->mimeTypes;
    send(open);
    offerSpareFolder();
}

void TRXCalculatorViewController::viewDidAppear() {
    // The spinner stays while the page loads; with nothing to load it stops here.
    if (!pageLink) spinner->stopAnimating();
}

void TRXCalculatorViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    const QRect page = pageArea->geometry();
    spinner->move(page.center() - QPoint(spinner->width() / 2, spinner->height() / 2));
}

void TRXCalculatorViewController::receive(const PageMessage& message) {
    switch (message.kind) {
        case Kind::window:
            // The first one named, embedded once the page has loaded.
            if (!pageWindow && !pageShown) pageWindow = message.window;
            return;
        case Kind::loaded:
            loaded(message.ok);
            return;
        case Kind::certificateRefused:
            showToast(localized(certificateRefusedKey), FontCatalogue::boldSystemFont(14));
            return;
        case Kind::destinationTaken:
            destinationTaken(message.path);
            return;
        case Kind::downloaded:
            downloaded(message.path);
            return;
        case Kind::downloadFailed:
            Log::write("error while downloading file " + message.text);
            return;
        case Kind::fetch:
            fetch(message);
            return;
        case Kind::log:
            Log::write(message.text);
            return;
        case Kind::escape:
            if (NavigationController* navigation = navigationController()) {
                navigation->goBack();
            } else {
                backButton->click();
            }
            return;
        case Kind::focusLeft:
            moveFocusOut(message.forward);
            return;
        case Kind::key:
            typed(message);
            return;
        case Kind::open:
        case Kind::folder:
        case Kind::show:
        case Kind::focus:
            Log::write("The web calculator's page sent a message that only the app sends");
            return;
    }
}

void TRXCalculatorViewController::pageEnded(bool failed) {
    removeContainer();
    spinner->stopAnimating();
    if (failed) {
        if (didFail) didFail();
    } else if (didPressBack) {
        didPressBack();
    }
}

void TRXCalculatorViewController::embed(std::uint64_t window) {
    // Only where another process's window can be embedded; elsewhere it shows on its own.
    if (!canEmbed()) return;
    QWindow* foreign = QWindow::fromWinId(static_cast<WId>(window));
    if (!foreign) {
        Log::write("The web calculator's window cannot be embedded; it shows on its own");
        return;
    }
    // Made in view, so that the window is in the page area at once, before its process shows
    // it.
    pageContainer = QWidget::createWindowContainer(foreign, pageArea);
    pageContainer->setAccessibleName(localized(TextKey::productTRXCalculator));
    pageContainer->setFocusPolicy(Qt::StrongFocus);
    pageContainer->installEventFilter(this);
    pageArea->layout()->addWidget(pageContainer);
    setTabOrder(profileButton, pageContainer);
    pageContainer->show();
    QGuiApplication::sync();
}

void TRXCalculatorViewController::loaded(bool ok) {
    lastLoadOk = ok;
    spinner->stopAnimating();
    if (!pageShown) {
        pageShown = true;
        if (pageWindow) embed(*pageWindow);
        send(messageOf(Kind::show));
    }
    emit pageLoaded(ok);
}

void TRXCalculatorViewController::offerSpareFolder() {
    if (!viewModel) return;
    const auto folder = viewModel->downloadFolders->freshFolder();
    if (!folder) return;
    spareFolder = *folder;
    PageMessage offered = messageOf(Kind::folder);
    offered.path = folder->string();
    send(offered);
}

void TRXCalculatorViewController::destinationTaken(const fs::path& file) {
    const std::string name = file.filename().string();
    // A file of a listed kind only: the share menu opens it in the desktop's viewer for its
    // extension.
    const bool ofAListedKind = std::any_of(
        viewModel->mimeTypes.begin(), viewModel->mimeTypes.end(), [&name](const MimeType& entry) {
            return DownloadPolicy::writtenFileName(name, entry) == name;
        });
    const bool inSpareFolder = spareFolder && file == file.lexically_normal() &&
                               file.parent_path() == *spareFolder && ofAListedKind;
    if (!inSpareFolder) {
        Log::write("The web calculator's page named a download it was given no place for: " +
                   file.string());
        return;
    }
    expectedFiles.push_back(file);
    spareFolder.reset();
    offerSpareFolder();
}

void TRXCalculatorViewController::downloaded(const fs::path& file) {
    const auto expected = std::find(expectedFiles.begin(), expectedFiles.end(), file);
    if (expected == expectedFiles.end() || !isRegularFile(file)) {
        Log::write("The web calculator's page offered a file that is not one of its downloads: " +
                   file.string());
        return;
    }
    expectedFiles.erase(expected);
    // The engine gives a finished download the usual mode (0666 less the umask); under the
    // app's home it is for the user alone.
    std::error_code ignored;
    fs::permissions(file, static_cast<fs::perms>(FileLocations::privateFileMode), ignored);
    offer(file);
}

void TRXCalculatorViewController::fetch(const PageMessage& message) {
    const QUrl url(QString::fromStdString(message.url), QUrl::StrictMode);
    const auto entry =
        std::find_if(viewModel->mimeTypes.begin(), viewModel->mimeTypes.end(),
                     [&](const MimeType& type) { return type.type == message.mimeType; });
    if (!PageAddress::isOnHome(home, url) || entry == viewModel->mimeTypes.end()) {
        Log::write("The web calculator's page asked for a download that is not the calculator's: " +
                   url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString());
        return;
    }
    const QPointer<TRXCalculatorViewController> self = this;
    // The address as it was checked, not as the page wrote it.
    viewModel->separateDownload.start(url.toString(QUrl::FullyEncoded).toStdString(),
                                      message.cookies, *entry,
                                      [self](Result<fs::path, std::string> file) {
                                          // A failure is logged by the download.
                                          if (file && self) self->offer(*file);
                                      });
}

void TRXCalculatorViewController::offer(const fs::path& file) {
    if (shareMenu) shareMenu->close();
    shareMenu = new ShareMenu(QString::fromStdString(file.string()), texts(), this);
    const ExportFolder& copies = viewModel->copyFolder;
    shareMenu->setCopyFolder(copies.folder(), [copies](const auto& copy) { copies.used(copy); });
    // Where the keyboard is: the page's window may have had it.
    window()->activateWindow();
    shareMenu->present(profileButton);
}

bool TRXCalculatorViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageContainer && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            PageMessage focus = messageOf(Kind::focus);
            focus.forward = reason == Qt::TabFocusReason;
            send(focus);
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void TRXCalculatorViewController::moveFocusOut(bool forward) {
    // The next control after the page (before it, backwards) that Tab reaches.
    QWidget* from = pageContainer ? pageContainer.data() : pageArea;
    for (QWidget* next = forward ? from->nextInFocusChain() : from->previousInFocusChain();
         next && next != from;
         next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if (next->window() == window() && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy()) {
            window()->activateWindow();
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TRXCalculatorViewController::typed(const PageMessage& message) {
    // As the app's own key, to the control with the keyboard.
    QWidget* receiver = QApplication::focusWidget();
    if (!receiver || receiver->window() != window()) receiver = window()->focusWidget();
    if (!receiver) receiver = window();
    QKeyEvent key(message.ok ? QEvent::KeyPress : QEvent::KeyRelease, message.keyCode,
                  Qt::KeyboardModifiers::fromInt(message.modifiers),
                  QString::fromStdString(message.text));
    QApplication::sendEvent(receiver, &key);
}

void TRXCalculatorViewController::send(PageMessage message) {
    if (pageLink) pageLink->channel().send(message);
}

void TRXCalculatorViewController::removeContainer() {
    if (!pageContainer) return;
    pageContainer->hide();
    delete pageContainer;
}
