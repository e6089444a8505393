#include "webcalculator/ui/TRXCalculatorViewController.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShareMenu.h"
#include "webcalculator/ui/TRXCalculatorPage.h"
#include "webcalculator/ui/TrustedCertificates.h"
#include "webcalculator/ui/WKDownloadHelper.h"

TRXCalculatorViewController::TRXCalculatorViewController(QWidget* parent)
    : BaseViewController(parent),
      webview(new QWebEngineView(this)),
      spinner(new ActivityIndicatorView(this)),
      backButton(new QToolButton(this)),
      profileButton(new QToolButton(this)),
      profile(new QWebEngineProfile(this)),
      page(new TRXCalculatorPage(profile, webview)) {
    webview->setPage(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(20, 0, 20, 0);
    top->addWidget(backButton);
    top->addStretch(1);
    top->addWidget(profileButton);
    layout->addLayout(top);
    layout->addWidget(webview, 1);

    setBackButton(backButton);
    setProfileButton(profileButton);
    setTabOrder(backButton, profileButton);
    setTabOrder(profileButton, webview);
    spinner->setColor(ColorCatalogue::named("blueColor", Qt::gray));
    spinner->resize(spinner->sizeHint());

    loadLimit.setSingleShot(true);
    connect(&loadLimit, &QTimer::timeout, this, [this] {
        Log::write("The web calculator did not load in time; loading stopped");
        webview->stop();
        spinner->stopAnimating();
    });
    connect(page, &QWebEnginePage::loadFinished, this, &TRXCalculatorViewController::loadFinished);
    connect(page, &QWebEnginePage::certificateError, this,
            &TRXCalculatorViewController::certificateError);
    connect(backButton, &QToolButton::clicked, this, [this] {
        if (didPressBack) didPressBack();
    });
    connect(profileButton, &QToolButton::clicked, this, [this] {
        if (didPressProfile) didPressProfile();
    });
}

TRXCalculatorViewController::~TRXCalculatorViewController() {
    downloadHelper.reset();
    // The page must go before the profile it was made with.
    delete webview;
}

void TRXCalculatorViewController::viewDidLoad() {
    // Named once the screen has its texts, in the language in use.
    backButton->setAccessibleName(localized("Accessibility.Back"));
    profileButton->setAccessibleName(localized("Accessibility.Profile"));
    spinner->startAnimating();
    if (!viewModel) return;
    downloadHelper = std::make_unique<WKDownloadHelper>(webview, viewModel->mimeTypes, this,
                                                        viewModel->separateDownload);
    const auto url = viewModel->pageURL();
    if (!url) return;
    loadLimit.start(viewModel->timeoutInterval);
    const QUrl address(QString::fromStdString(*url), QUrl::StrictMode);
    page->setHome(address);
    webview->load(address);
}

void TRXCalculatorViewController::viewDidAppear() {
    // The spinner stays while the page loads; with nothing to load it stops here.
    if (!loadLimit.isActive()) spinner->stopAnimating();
}

void TRXCalculatorViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    const QRect page = webview->geometry();
    spinner->move(page.center() - QPoint(spinner->width() / 2, spinner->height() / 2));
}

void TRXCalculatorViewController::loadFinished() {
    loadLimit.stop();
    spinner->stopAnimating();
}

void TRXCalculatorViewController::certificateError(const QWebEngineCertificateError& error) {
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
    showToast(localized(certificateRefusedKey), FontCatalogue::boldSystemFont(14));
}

bool TRXCalculatorViewController::canNavigate(const QUrl& url) {
    return page->isOnHome(url);
}

std::optional<QString> TRXCalculatorViewController::destinationURL(
    const QString& suggestedFileName) {
    if (!viewModel) return std::nullopt;
    const auto destination =
        viewModel->downloadFolders->freshDestination(suggestedFileName.toStdString());
    if (!destination) return std::nullopt;
    return QString::fromStdString(destination->string());
}

void TRXCalculatorViewController::didDownloadFile(const QString& file) {
    if (shareMenu) shareMenu->close();
    shareMenu = new ShareMenu(file, texts(), this);
    if (viewModel) {
        const ExportFolder& copies = viewModel->copyFolder;
        shareMenu->setCopyFolder(copies.folder(),
                                 [copies](const auto& copy) { copies.used(copy); });
    }
    shareMenu->present(profileButton);
}

void TRXCalculatorViewController::didFailDownloadingFile(const QString& error) {
    Log::write("error while downloading file " + error.toStdString());
}
