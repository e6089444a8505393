#include "webcalculator/ui/page/WKDownloadHelperDelegate.h"

#include "webcalculator/DownloadFolders.h"

bool WKDownloadHelperDelegate::canNavigate(const QUrl&) {
    return true;
}

std::optional<QString> WKDownloadHelperDelegate::destinationURL(const QString& suggestedFileName) {
    return defaultDestinationURL(suggestedFileName);
}

std::optional<QString> WKDownloadHelperDelegate::defaultDestinationURL(
    const QString& suggestedFileName) {
    // Held until the process ends; the next start removes them.
    static auto* const folders = new DownloadFolders;
    const auto destination = folders->freshDestination(suggestedFileName.toStdString());
    if (!destination) return std::nullopt;
    return QString::fromStdString(destination->string());
}
