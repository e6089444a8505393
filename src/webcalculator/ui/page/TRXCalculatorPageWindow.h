#pragma once

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "webcalculator/PageMessage.h"
#include "webcalculator/ui/page/WKDownloadHelperDelegate.h"

class PageChannel;
class QWebEngineCertificateError;
class QWebEngineProfile;
class QWebEngineView;
class TRXCalculatorPage;
class WKDownloadHelper;

// The maker's web calculator in the page process: a web view whose page the app names over
// the channel ("open": the address, the time a load may take, the kinds of file downloaded,
// the title), kept on the calculator's host over HTTPS. A certificate without a known
// authority is accepted only when the trusted bundle verifies its chain for that host
// (TrustedCertificates); else the page stays empty and the app hears of it. PDFs the page
// offers are written into the spare folder the app last gave ("folder"), or handed to the app
// to fetch when the view cannot download by itself; the app hears of each file. Every load
// that ends is told to the app, which shows the window ("show") once the first has.
//
// The app embeds the window, or shows it beside its own: so that the keyboard goes on through
// the app, Escape in the page and Tab past its first or last control are told to the app, and
// "focus" puts the focus on the page's first or last control.
//
// Its own off-the-record web profile: the page's cookies live as long as the window.
// Main thread only.
class TRXCalculatorPageWindow final : public QWidget, public WKDownloadHelperDelegate {
    Q_OBJECT

public:
    // `channel` outlives the window.
    explicit TRXCalculatorPageWindow(PageChannel& channel);
    ~TRXCalculatorPageWindow() override;

    QWebEngineView* webview;
    TRXCalculatorPage* page;
    // Created when the app opens the page.
    std::unique_ptr<WKDownloadHelper> downloadHelper;

    // Only the calculator's host over HTTPS, as for the page.
    bool canNavigate(const QUrl& url) override;
    // The spare folder, with the file inside; nothing (which cancels the download) while
    // the app has given none since the last was taken.
    std::optional<QString> destinationURL(const QString& suggestedFileName) override;
    void didDownloadFile(const QString& file) override;
    void didFailDownloadingFile(const QString& error) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void receive(const PageMessage& message);
    void open(const PageMessage& message);
    void certificateError(const QWebEngineCertificateError& error);
    void loadFinished(bool ok);
    // Tells the app the native window, once, before the first load that ends.
    void tellWindow();
    // Puts the keyboard on the page's first control (last, backwards) once the app has
    // handed it the keyboard.
    void enterFocus();

    PageChannel& channel;
    QWebEngineProfile* profile;
    // Around the web view in the Tab order: reached when Tab leaves the page.
    QWidget* before;
    QWidget* after;
    QTimer loadLimit;
    std::optional<std::filesystem::path> spareFolder;
    bool windowTold = false;
    // The keyboard comes into the page, forwards or not.
    std::optional<bool> focusEntering;
};
