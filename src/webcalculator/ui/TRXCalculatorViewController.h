#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/ui/BaseViewController.h"
#include "webcalculator/TRXCalculatorViewModel.h"
#include "webcalculator/ui/WKDownloadHelperDelegate.h"

class ActivityIndicatorView;
class QToolButton;
class QWebEngineCertificateError;
class QWebEngineProfile;
class QWebEngineView;
class ShareMenu;
class TRXCalculatorPage;
class WKDownloadHelper;

// The maker's web calculator in an embedded web view, signed in by the stored address and
// set to the current country. The page loads under the spinner, within the view model's
// time limit (the engine has none of its own), and stays on the calculator's host over
// HTTPS; a certificate without a known authority is accepted only when the trusted
// bundle verifies its chain for that host (TrustedCertificates), else the page stays
// empty and a toast says why. PDFs the page offers are downloaded by the download helper
// into folders that go with the screen, and offered in the share menu. Back pops the
// screen, the profile button opens the profile.
//
// Its own off-the-record web profile: the page's cookies live as long as the screen.
// Main thread only.
class TRXCalculatorViewController final : public BaseViewController,
                                          public WKDownloadHelperDelegate {
    Q_OBJECT

public:
    static constexpr const char* certificateRefusedKey = "TRX.Certificate.Refused";

    explicit TRXCalculatorViewController(QWidget* parent = nullptr);
    ~TRXCalculatorViewController() override;

    QWebEngineView* webview;
    ActivityIndicatorView* spinner;
    QToolButton* backButton;
    QToolButton* profileButton;
    // What the back and profile buttons do, set by whoever shows the screen.
    std::function<void()> didPressBack;
    std::function<void()> didPressProfile;
    // Set by whoever creates the screen, before it loads; without one nothing loads.
    std::unique_ptr<TRXCalculatorViewModel> viewModel;
    // Created when the screen loads with a view model.
    std::unique_ptr<WKDownloadHelper> downloadHelper;
    // The share menu of the last download, while it is open.
    QPointer<ShareMenu> shareMenu;

    // Only the calculator's host over HTTPS, as for the page.
    bool canNavigate(const QUrl& url) override;
    // A fresh folder of the view model's, removed when the screen closes.
    std::optional<QString> destinationURL(const QString& suggestedFileName) override;
    void didDownloadFile(const QString& file) override;
    void didFailDownloadingFile(const QString& error) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void certificateError(const QWebEngineCertificateError& error);
    void loadFinished();

    QWebEngineProfile* profile;
    TRXCalculatorPage* page;
    QTimer loadLimit;
};
