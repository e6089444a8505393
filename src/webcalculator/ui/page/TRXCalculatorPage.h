#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// The web calculator's page, kept on the calculator's host over HTTPS: a navigation
// anywhere else (another host or port, plain HTTP, another scheme), in any frame, is
// refused and logged. A link of a scheme the engine does not know fails to load instead of
// going to the desktop's handler. Neither the engine's error pages nor its PDF viewer are
// shown, so that PDFs arrive as downloads.
//
// Main thread only.
class TRXCalculatorPage final : public QWebEnginePage {
    Q_OBJECT

public:
    TRXCalculatorPage(QWebEngineProfile* profile, QObject* parent);

    // The calculator's address, whose host and port the page may visit; until it is set,
    // nothing.
    void setHome(const QUrl& url);
    // Whether `url` is on the calculator's host and port over HTTPS; a blob: URL counts
    // as the URL it was made under.
    bool isOnHome(const QUrl& url) const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QUrl home;
};
