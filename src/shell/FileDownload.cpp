#include "shell/FileDownload.h"

#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/UUID.h"
#include "shell/DownloadPolicy.h"

namespace fs = std::filesystem;

namespace {

void drop(const std::string& reason) {
    Log::write("Separate download dropped: " + reason);
}

// Written through a temporary beside its destination, for the user alone, so that a file
// under the final name is always whole and nothing is left of a failed write.
bool writeFile(const fs::path& destination, const std::string& bytes) {
    const auto written = AtomicFile::replace(destination, bytes, FileLocations::privateFileMode);
    if (!written) drop(written.error());
    return bool(written);
}

}  // namespace

FileDownload::FileDownload(HttpTransport& transport) : transport(transport) {}

std::optional<fs::path> FileDownload::freshDestination(const std::string& fileName) {
    const fs::path folder = FileLocations::temporary() / UUID::uuidString();
    if (!FileLocations::makePrivateFolder(folder)) return std::nullopt;
    return folder / fileName;
}

void FileDownload::start(const std::string& url, std::vector<HttpCookie> cookies, MimeType mimeType,
                         Completion didDownload) {
    HttpRequest request;
    request.url = DownloadPolicy::withoutBlobScheme(url);
    request.cookies = std::move(cookies);
    if (!HttpTransport::isValidUrl(request.url)) {
        drop("not a URL");
        return;
    }
    transport.send(std::move(request), [mimeType = std::move(mimeType),
                                        didDownload = std::move(didDownload)](HttpResult result) {
        if (result.error) return drop(*result.error);
        // An error page is not the file that was asked for.
        if (result.status < 200 || result.status > 299) {
            return drop("HTTP status " + std::to_string(result.status));
        }
        const std::string fallback = "default." + mimeType.fileExtension;
        std::optional<std::string> offered;
        if (auto disposition = result.header("Content-Disposition")) {
            offered = DownloadPolicy::fileName(*disposition);
        }
        const auto destination =
            freshDestination(DownloadPolicy::safeFileName(offered.value_or(fallback), fallback));
        if (!destination || !writeFile(*destination, result.body)) return;
        MainQueue::post([didDownload, file = *destination] { didDownload(file); });
    });
}
