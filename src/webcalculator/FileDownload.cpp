#include "webcalculator/FileDownload.h"

#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "webcalculator/DownloadPolicy.h"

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

FileDownload::FileDownload(HttpTransport& transport, std::weak_ptr<DownloadFolders> folders)
    : transport(transport), folders(std::move(folders)) {}

void FileDownload::start(const std::string& url, std::vector<HttpCookie> cookies, MimeType mimeType,
                         Completion didDownload) {
    HttpRequest request;
    request.url = DownloadPolicy::withoutBlobScheme(url);
    request.cookies = std::move(cookies);
    if (!HttpTransport::isValidUrl(request.url)) {
        drop("not a URL");
        return;
    }
    transport.send(std::move(request), [mimeType = std::move(mimeType), folders = folders,
                                        didDownload = std::move(didDownload)](HttpResult result) {
        if (result.error) return drop(*result.error);
        // An error page is not the file that was asked for, nor is another kind of file.
        if (result.status < 200 || result.status > 299) {
            return drop("HTTP status " + std::to_string(result.status));
        }
        const std::string type = result.header("Content-Type").value_or("");
        if (!DownloadPolicy::isOfType(type, mimeType)) {
            return drop("the reply is " + (type.empty() ? "of no type" : type) + ", not " +
                        mimeType.type);
        }
        std::optional<std::string> offered;
        if (auto disposition = result.header("Content-Disposition")) {
            offered = DownloadPolicy::fileName(*disposition);
        }
        std::optional<fs::path> destination;
        // Not kept past the making: the owner's end on its own thread removes the folder.
        if (const auto owner = folders.lock()) {
            destination =
                owner->freshDestination(DownloadPolicy::writtenFileName(offered, mimeType));
        } else {
            return drop("its screen has closed");
        }
        if (!destination || !writeFile(*destination, result.body)) return;
        MainQueue::post([didDownload, file = *destination] { didDownload(file); });
    });
}
