#pragma once

#include <QPointer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/TextKey.h"
#include "platform/ui/BaseViewController.h"
#include "webcalculator/PageMessage.h"
#include "webcalculator/TRXCalculatorViewModel.h"

class ActivityIndicatorView;
class QToolButton;
class ShareMenu;
class WebCalculatorPageLink;

// The maker's web calculator, signed in by the stored address and set to the current
// country. Its page runs in the page process (WebCalculatorProcess; Qt WebEngine and the
// OpenGL stack stay out of the app), which the screen starts as it loads and ends as it goes:
// on an X display the page's window is embedded in the screen's page area; elsewhere it is a
// window of its own beside the app's. The page loads under the spinner, within the view
// model's time limit, and stays on the calculator's host over HTTPS; a server whose
// certificate is refused leaves the page empty and a toast says why. Back pops the screen, the
// profile button opens the profile; Escape in the page goes back, and Tab goes on from the
// page to the app's controls and into the page from them.
//
// Downloads: the screen keeps the page process supplied with one spare fresh folder (the view
// model's download folders, which go with the screen) and offers each file of a listed kind
// (a PDF) that arrives in it in the share menu; a file the page names anywhere else, or of
// another kind, is refused and logged, and so is a download to fetch off the calculator's host. A
// page that goes without being asked (crashed, killed, could not start) calls didFail.
//
// Main thread only.
class TRXCalculatorViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr const char* certificateRefusedKey = TextKey::tRXCertificateRefused;
    static constexpr const char* pageFailedKey = TextKey::tRXPageFailed;

    explicit TRXCalculatorViewController(QWidget* parent = nullptr);
    ~TRXCalculatorViewController() override;

    ActivityIndicatorView* spinner;
    QToolButton* backButton;
    QToolButton* profileButton;
    // Where the page shows; its window, embedded, fills it once the page has loaded (on an X
    // display).
    QWidget* pageArea;
    QPointer<QWidget> pageContainer;
    // What the back and profile buttons do, set by whoever shows the screen; a page whose
    // window its user closed goes back too.
    std::function<void()> didPressBack;
    std::function<void()> didPressProfile;
    // The page has gone without being asked; whoever shows the screen takes it away.
    std::function<void()> didFail;
    // Set by whoever creates the screen, before it loads; without one nothing loads.
    std::unique_ptr<TRXCalculatorViewModel> viewModel;
    // Starts the page as the screen loads; by default the page process.
    std::function<std::unique_ptr<WebCalculatorPageLink>()> startPage;
    // The running page, from the screen's loading to its end or the page's.
    std::unique_ptr<WebCalculatorPageLink> pageLink;
    // The share menu of the last download, while it is open.
    QPointer<ShareMenu> shareMenu;

    // Whether the page's last load that ended succeeded; nothing before one has.
    std::optional<bool> lastLoad() const { return lastLoadOk; }

signals:
    // Each page load that ended, and whether it succeeded.
    void pageLoaded(bool ok);

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void receive(const PageMessage& message);
    void pageEnded(bool failed);
    void embed(std::uint64_t window);
    void loaded(bool ok);
    void offerSpareFolder();
    void destinationTaken(const std::filesystem::path& file);
    void downloaded(const std::filesystem::path& file);
    void fetch(const PageMessage& message);
    void offer(const std::filesystem::path& file);
    void moveFocusOut(bool forward);
    void typed(const PageMessage& message);
    void send(PageMessage message);
    void removeContainer();

    QUrl home;
    std::optional<std::uint64_t> pageWindow;
    std::optional<bool> lastLoadOk;
    bool pageShown = false;
    std::optional<std::filesystem::path> spareFolder;
    std::vector<std::filesystem::path> expectedFiles;
};
