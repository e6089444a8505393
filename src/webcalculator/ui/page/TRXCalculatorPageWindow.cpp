#include "webcalculator/ui/page/TRXCalculatorPageWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/FileName.h"
#include "platform/Log.h"
#include "webcalculator/ui/PageChannel.h"
#include "webcalculator/ui/page/TRXCalculatorPage.h"
#include "webcalculator/ui/page/TrustedCertificates.h"
#include "webcalculator/ui/page/WKDownloadHelper.h"

namespace {

using Kind = PageMessage::Kind;

PageMessage messageOf(Kind kind) {
    PageMessage made;
    made.kind = kind;
    return made;
}

QWidget* focusStop(QWidget* parent) {
    auto* stop = new QWidget(parent);
    stop->setFocusPolicy(Qt::TabFocus);
    stop->setGeometry(0, 0, 1, 1);
    return stop;
}

}  // namespace

TRXCalculatorPageWindow::TRXCalculatorPageWindow(PageChannel& channel)
    : channel(channel),
      profile(new QWebEngineProfile(this)),
      before(focusStop(this)),
      after(focusStop(this)) {
    webview = new QWebEngineView(this);
    page = new TRXCalculatorPage(profile, webview);
    webview->setPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webview);
    // Under the view, out of sight, but in the Tab order around it.
    webview->raise();
    setTabOrder(before, webview);
    setTabOrder(webview, after);
    before->installEventFilter(this);
    after->installEventFilter(this);
    qApp->installEventFilter(this);
    // The keyboard stays where the person is, in the app, until the page is given it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(430, 800);

    loadLimit.setSingleShot(true);
    connect(&loadLimit, &QTimer::timeout, this, [this] {
        Log::write("The web calculator did not load in time; loading stopped");
        webview->stop();
        tellWindow();
        this->channel.send(messageOf(Kind::loaded));
    });
    connect(page, &QWebEnginePage::loadFinished, this, &TRXCalculatorPageWindow::loadFinished);
    connect(page, &QWebEnginePage::certificateError, this,
            &TRXCalculatorPageWindow::certificateError);
    connect(&channel, &PageChannel::received, this, &TRXCalculatorPageWindow::receive);
}

TRXCalculatorPageWindow::~TRXCalculatorPageWindow() {
    qApp->removeEventFilter(this);
    downloadHelper.reset();
    // The page must go before the profile it was made with.
    delete webview;
}

void TRXCalculatorPageWindow::receive(const PageMessage& message) {
    switch (message.kind) {
        case Kind::open:
            open(message);
            return;
        case Kind::folder:
            spareFolder = std::filesystem::path(message.path);
            return;
        case Kind::show:
            show();
            return;
        case Kind::focus:
            // Given as the window becomes active, which the app asks of the display.
            focusEntering = message.forward;
            if (isActiveWindow()) {
                enterFocus();
            } else {
                activateWindow();
            }
            return;
        default:
            Log::write("The web calculator's page ignored a message that only the app takes");
            return;
    }
}

void TRXCalculatorPageWindow::open(const PageMessage& message) {
    if (downloadHelper) {
        Log::write("The web calculator's page is open already");
        return;
    }
    const QString title = QString::fromStdString(message.title);
    setWindowTitle(title);
    webview->setAccessibleName(title);
    downloadHelper = std::make_unique<WKDownloadHelper>(
        webview, message.mimeTypes, this,
        [this](const QUrl& url, std::vector<HttpCookie> cookies, const MimeType& mimeType) {
            PageMessage fetch = messageOf(Kind::fetch);
            fetch.url = url.toString(QUrl::FullyEncoded).toStdString();
            fetch.cookies = std::move(cookies);
            fetch.mimeType = mimeType.type;
            channel.send(fetch);
        });
    const QUrl address(QString::fromStdString(message.url), QUrl::StrictMode);
    if (!address.isValid()) {
        Log::write("The web calculator's page was given no valid address");
        tellWindow();
        channel.send(messageOf(Kind::loaded));
        return;
    }
    loadLimit.start(message.timeout);
    page->setHome(address);
    webview->load(address);
}

void TRXCalculatorPageWindow::loadFinished(bool ok) {
    loadLimit.stop();
    tellWindow();
    PageMessage ended = messageOf(Kind::loaded);
    ended.ok = ok;
    channel.send(ended);
}

void TRXCalculatorPageWindow::tellWindow() {
    if (windowTold) return;
    windowTold = true;
    // Made now, once the view draws through the engine's widget: made earlier, it would be
    // made again for that widget, under another id.
    PageMessage window = messageOf(Kind::window);
    window.window = static_cast<std::uint64_t>(winId());
    channel.send(window);
}

void TRXCalculatorPageWindow::certificateError(const QWebEngineCertificateError& error) {
    QWebEngineCertificateError answer = error;
    // Only the missing authority may be overlooked, for a chain that the bundle's
    // certificates verify in full: the engine names one error of a certificate only, and
    // an untrusted issuer hides an expired certificate or one for another host.
    std::optional<QString> refusal = error.description();
    if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid) {
        refusal = TrustedCertificates::refusal(error.certificateChain(), error.url().host());
        if (!refusal) {
            answer.acceptCertificate();
            return;
        }
    }
    answer.rejectCertificate();
    Log::write("The web calculator's certificate was refused for " +
               error.url().host().toStdString() + ": " + refusal->toStdString());
    channel.send(messageOf(Kind::certificateRefused));
}

bool TRXCalculatorPageWindow::canNavigate(const QUrl& url) {
    return page->isOnHome(url);
}

std::optional<QString> TRXCalculatorPageWindow::destinationURL(const QString& suggestedFileName) {
    if (!spareFolder) {
        Log::write("The web calculator has no folder for a download yet; it was cancelled");
        return std::nullopt;
    }
    // A page may suggest a name longer than a file system takes; shortened as report names
    // are, it keeps its extension.
    const std::filesystem::path destination =
        *spareFolder / FileName::shortened(suggestedFileName.toStdString());
    spareFolder.reset();
    PageMessage taken = messageOf(Kind::destinationTaken);
    taken.path = destination.string();
    channel.send(taken);
    return QString::fromStdString(destination.string());
}

void TRXCalculatorPageWindow::didDownloadFile(const QString& file) {
    PageMessage arrived = messageOf(Kind::downloaded);
    arrived.path = file.toStdString();
    channel.send(arrived);
}

void TRXCalculatorPageWindow::didFailDownloadingFile(const QString& error) {
    PageMessage failed = messageOf(Kind::downloadFailed);
    failed.text = error.toStdString();
    channel.send(failed);
}

void TRXCalculatorPageWindow::enterFocus() {
    if (!focusEntering) return;
    const Qt::FocusReason reason = *focusEntering ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    focusEntering.reset();
    // Taken and given again for that reason: the page then focuses its first (or last)
    // control.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    webview->setFocus(reason);
}

bool TRXCalculatorPageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WindowActivate) enterFocus();
    if ((watched == before || watched == after) && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // Forwards or backwards as the key went: the engine's own widget joins the Tab
            // order late, so the stop that Tab reaches says nothing of the direction.
            PageMessage left = messageOf(Kind::focusLeft);
            left.forward = reason == Qt::TabFocusReason;
            channel.send(left);
        }
        // The page keeps the focus it had, for when the keyboard comes back.
        webview->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Every event of the application passes here, also those of objects being made or
    // destroyed: only a key event's receiver is looked at.
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    auto* target = isKey ? qobject_cast<QWidget*>(watched) : nullptr;
    if (target && (target == this || isAncestorOf(target))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // On X a key goes to the window under the pointer, whoever has the keyboard: one the
        // page has while the app has the keyboard is the app's.
        if (!isActiveWindow()) {
            PageMessage forwarded = messageOf(Kind::key);
            forwarded.keyCode = key->key();
            forwarded.modifiers = static_cast<int>(key->modifiers().toInt());
            forwarded.text = key->text().toStdString();
            forwarded.ok = event->type() == QEvent::KeyPress;
            channel.send(forwarded);
            return true;
        }
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape &&
            key->modifiers() == Qt::NoModifier) {
            channel.send(messageOf(Kind::escape));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
