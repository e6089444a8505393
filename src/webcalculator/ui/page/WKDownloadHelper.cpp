#include "webcalculator/ui/page/WKDownloadHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/Log.h"
#include "webcalculator/DownloadPolicy.h"
#include "webcalculator/ui/page/WKDownloadHelperDelegate.h"

namespace {

bool sameCookie(const QNetworkCookie& a, const QNetworkCookie& b) {
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

HttpCookie toHttpCookie(const QNetworkCookie& cookie, const QUrl& url) {
    HttpCookie copy;
    copy.name = cookie.name().toStdString();
    copy.value = cookie.value().toStdString();
    // A cookie without a domain belongs to the host that set it; the page's host is the
    // one the download goes to.
    copy.domain = (cookie.domain().isEmpty() ? url.host() : cookie.domain()).toStdString();
    copy.path = cookie.path().isEmpty() ? "/" : cookie.path().toStdString();
    copy.secure = cookie.isSecure();
    copy.httpOnly = cookie.isHttpOnly();
    copy.expires = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
    return copy;
}

}  // namespace

WKDownloadHelper::WKDownloadHelper(QWebEngineView* webView, std::vector<MimeType> mimeTypes,
                                   WKDownloadHelperDelegate* delegate,
                                   SeparateDownload separateDownload)
    : webView(webView),
      delegate(delegate),
      mimeTypes(std::move(mimeTypes)),
      separateDownload(std::move(separateDownload)) {
    QWebEngineProfile* profile = webView->page()->profile();
    connect(profile, &QWebEngineProfile::downloadRequested, this, &WKDownloadHelper::decide);
    QWebEngineCookieStore* store = profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& added) {
        viewCookies.removeIf([&](const QNetworkCookie& kept) { return sameCookie(kept, added); });
        viewCookies.append(added);
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& removed) {
                viewCookies.removeIf(
                    [&](const QNetworkCookie& kept) { return sameCookie(kept, removed); });
            });
    store->loadAllCookies();
}

void WKDownloadHelper::decide(QWebEngineDownloadRequest* download) {
    if (!webView || download->page() != webView->page()) return;
    const QUrl url = download->url();
    const auto decision = DownloadPolicy::decide(
        url.isEmpty() ? std::nullopt : std::optional(url.toString().toStdString()),
        [this, &url](const std::string&) { return !delegate || delegate->canNavigate(url); },
        download->mimeType().toStdString(), mimeTypes);
    switch (decision.action) {
        case DownloadPolicy::Action::download:
            if (webViewCanDownload) {
                downloadInWebView(download, *decision.mimeType);
            } else {
                download->cancel();
                downloadSeparately(url, *decision.mimeType);
            }
            return;
        case DownloadPolicy::Action::cancel:
        case DownloadPolicy::Action::allow:
            // Allowed responses are those the view shows itself; one that reaches the
            // download path could not be shown, and nothing but the listed kinds of file
            // is stored.
            Log::write("The web calculator's download of " +
                       url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString() + " (" +
                       download->mimeType().toStdString() + ") was refused");
            download->cancel();
            return;
    }
}

void WKDownloadHelper::downloadInWebView(QWebEngineDownloadRequest* download,
                                         const MimeType& mimeType) {
    const QString suggested = download->suggestedFileName();
    const QString name = QString::fromStdString(DownloadPolicy::writtenFileName(
        suggested.isEmpty() ? std::nullopt : std::optional(suggested.toStdString()), mimeType));
    const auto destination = delegate ? delegate->destinationURL(name)
                                      : WKDownloadHelperDelegate::defaultDestinationURL(name);
    if (!destination) {
        download->cancel();
        return;
    }
    fileDestinationURL = destination;
    const QFileInfo file(*destination);
    download->setDownloadDirectory(file.absolutePath());
    download->setDownloadFileName(file.fileName());
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, download] { finished(download); });
    download->accept();
}

void WKDownloadHelper::finished(QWebEngineDownloadRequest* download) {
    const auto state = download->state();
    if (state == QWebEngineDownloadRequest::DownloadRequested ||
        state == QWebEngineDownloadRequest::DownloadInProgress) {
        return;
    }
    // Told once: an interrupted download could be resumed, but never is here, so it is
    // cancelled, which also removes what had arrived of it.
    disconnect(download, nullptr, this, nullptr);
    if (state == QWebEngineDownloadRequest::DownloadCompleted) {
        const QString file =
            QFileInfo(download->downloadDirectory() + "/" + download->downloadFileName())
                .absoluteFilePath();
        // The engine gives a finished download the usual mode (0666 less the umask); under
        // the app's home it is for the user alone.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (delegate) delegate->didDownloadFile(file);
        return;
    }
    const QString reason = download->interruptReasonString();
    if (state == QWebEngineDownloadRequest::DownloadInterrupted) download->cancel();
    if (delegate) delegate->didFailDownloadingFile(reason);
}

void WKDownloadHelper::downloadSeparately(const QUrl& url, const MimeType& mimeType) {
    std::vector<HttpCookie> cookies;
    for (const auto& cookie : viewCookies)
        cookies.push_back(toHttpCookie(cookie, url));
    if (separateDownload) separateDownload(url, std::move(cookies), mimeType);
}
