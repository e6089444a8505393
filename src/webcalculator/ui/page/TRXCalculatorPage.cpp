#include "webcalculator/ui/page/TRXCalculatorPage.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

#include "platform/Log.h"
#include "webcalculator/ui/PageAddress.h"

namespace {

// A URL as it may be logged: the signed-in address travels in queries.
std::string logged(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toStdString();
}

}  // namespace

TRXCalculatorPage::TRXCalculatorPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    // A page that cannot be reached stays empty rather than showing the engine's error
    // page; the built-in PDF viewer stays off, so that PDFs arrive as downloads.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    connect(this, &QWebEnginePage::loadingChanged, this, [](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
        Log::write("The web calculator did not load " + logged(info.url()) + ": " +
                   info.errorString().toStdString());
    });
}

void TRXCalculatorPage::setHome(const QUrl& url) {
    home = url;
}

bool TRXCalculatorPage::isOnHome(const QUrl& url) const {
    return PageAddress::isOnHome(home, url);
}

bool TRXCalculatorPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    if (isOnHome(url)) return true;
    Log::write("The web calculator refused to go to " + logged(url));
    return false;
}
