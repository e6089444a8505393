#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpTransport.h"
#include "platform/UserDefaults.h"
#include "reports/ExportFolder.h"
#include "webcalculator/DownloadFolders.h"
#include "webcalculator/FileDownload.h"
#include "webcalculator/MimeType.h"

// The web calculator screen's state: the address of the service's calculator page,
// signed in by the stored user's e-mail address and set to the current country, fixed
// when the view model is made; the time a page load may take; the one kind of file the
// page's downloads are taken for; the folders they are written into, which go with the
// view model; and the download that fetches them apart from the web view when it cannot.
// Main thread only.
class TRXCalculatorViewModel final {
public:
    static constexpr std::chrono::milliseconds defaultTimeoutInterval = std::chrono::seconds(60);

    // The address from the route trxEndpoint: the stored user's `email` as stored (empty
    // without a stored user) and the current country's code ("en" without one), nothing
    // percent-encoded.
    TRXCalculatorViewModel(UserDefaults& defaults, HttpTransport& transport,
                           std::chrono::milliseconds timeoutInterval = defaultTimeoutInterval);

    std::optional<std::string> urlString;
    // The screen stops a page load that takes longer.
    std::chrono::milliseconds timeoutInterval;
    // PDF documents: `type` "application/pdf", `fileExtension` "pdf".
    std::vector<MimeType> mimeTypes;
    std::shared_ptr<DownloadFolders> downloadFolders;
    FileDownload separateDownload;
    // Where a copy of a downloaded PDF is saved from the share menu.
    ExportFolder copyFolder;

    // urlString when it forms a valid URL; nothing otherwise, and then no page loads.
    std::optional<std::string> pageURL() const;
};
