#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include <functional>

#include "platform/HttpCookie.h"
#include "webcalculator/MimeType.h"

class QWebEngineDownloadRequest;
class QWebEngineView;
class WKDownloadHelperDelegate;

// Fetches the files that the web view's page offers for download. Qt WebEngine renders
// what it can show and hands everything else to its profile as a download request: the
// helper decides on those (DownloadPolicy) and takes the listed kinds of file, either as
// a web-view download into the folder the delegate names, or - when the web view cannot
// download by itself - cancelled and handed to `separateDownload` with every cookie of
// the view's cookie store; any other download is refused and logged. A name the
// server offers is only ever used as a file name inside that folder, and always with
// the extension of the kind of file.
//
// Main thread only; the delegate is told on the main thread.
class WKDownloadHelper final : public QObject {
    Q_OBJECT

public:
    // Fetches `url` apart from the web view, with `cookies`, as a file of `mimeType`.
    using SeparateDownload = std::function<void(const QUrl& url, std::vector<HttpCookie> cookies,
                                                const MimeType& mimeType)>;

    // Watches the downloads of the web view's page, and its profile's cookies.
    WKDownloadHelper(QWebEngineView* webView, std::vector<MimeType> mimeTypes,
                     WKDownloadHelperDelegate* delegate, SeparateDownload separateDownload);

    QPointer<QWebEngineView> webView;
    WKDownloadHelperDelegate* delegate;  // may be null; outlives the helper
    // The file of the web-view download in progress, or of the last one.
    std::optional<QString> fileDestinationURL;
    std::vector<MimeType> mimeTypes;

    // Qt WebEngine always downloads by itself; turned off, downloads take the separate
    // path.
    bool webViewCanDownload = true;

    // The web view's cookies as its cookie store has reported them so far.
    const QList<QNetworkCookie>& cookies() const { return viewCookies; }

private:
    void decide(QWebEngineDownloadRequest* download);
    void downloadInWebView(QWebEngineDownloadRequest* download, const MimeType& mimeType);
    void downloadSeparately(const QUrl& url, const MimeType& mimeType);
    void finished(QWebEngineDownloadRequest* download);

    SeparateDownload separateDownload;
    QList<QNetworkCookie> viewCookies;
};
