#include "shell/ui/WKDownloadHelperDelegate.h"

#include "shell/FileDownload.h"

bool WKDownloadHelperDelegate::canNavigate(const QUrl&) {
    return true;
}

std::optional<QString> WKDownloadHelperDelegate::destinationURL(const QString& suggestedFileName) {
    return defaultDestinationURL(suggestedFileName);
}

std::optional<QString> WKDownloadHelperDelegate::defaultDestinationURL(
    const QString& suggestedFileName) {
    const auto destination = FileDownload::freshDestination(suggestedFileName.toStdString());
    if (!destination) return std::nullopt;
    return QString::fromStdString(destination->string());
}
