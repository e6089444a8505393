#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// What the web calculator's download helper asks of, and tells, the screen it serves.
// canNavigate and destinationURL have defaults; the screen provides the other two.
// Called on the main thread.
class WKDownloadHelperDelegate {
public:
    virtual ~WKDownloadHelperDelegate() = default;

    // Whether the web view may go to `url`. By default it may go anywhere.
    virtual bool canNavigate(const QUrl& url);
    // A download has arrived whole at `file`.
    virtual void didDownloadFile(const QString& file) = 0;
    // A web-view download failed, for the reason given.
    virtual void didFailDownloadingFile(const QString& error) = 0;
    // Where a web-view download offered under `suggestedFileName` (made safe already) is
    // written; nothing cancels it. By default a fresh folder of the temporary directory,
    // named by a new UUID, with the file of that name inside, kept for the rest of the run;
    // nothing when the folder cannot be made.
    virtual std::optional<QString> destinationURL(const QString& suggestedFileName);

    // The default destination, also for a helper without a delegate.
    static std::optional<QString> defaultDestinationURL(const QString& suggestedFileName);
};
