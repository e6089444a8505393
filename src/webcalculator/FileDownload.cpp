#include "webcalculator/FileDownload.h"

#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "webcalculator/DownloadPolicy.h"

namespace fs = std::filesystem;

namespace {

using Stored = Result<fs::path, std::string>;

// The reply as a file of the entry's type in a fresh folder of `folders`, else why not.
// Written through a temporary beside its destination, for the user alone, so that a file
// under the final name is always whole and nothing is left of a failed write.
Stored stored(HttpResult result, const MimeType& mimeType,
              const std::weak_ptr<DownloadFolders>& folders) {
    if (!result) return result.error().description;
    const HttpResponse& reply = *result;
    // An error page is not the file that was asked for, nor is another kind of file.
    if (reply.status < 200 || reply.status > 299) {
        return "HTTP status " + std::to_string(reply.status);
    }
    const std::string type = reply.header("Content-Type").value_or("");
    if (!DownloadPolicy::isOfType(type, mimeType)) {
        return "the reply is " + (type.empty() ? "of no type" : type) + ", not " + mimeType.type;
    }
    std::optional<std::string> offered;
    if (auto disposition = reply.header("Content-Disposition")) {
        offered = DownloadPolicy::fileName(*disposition);
    }
    // Not kept past the making: the owner's end on its own thread removes the folder.
    const auto owner = folders.lock();
    if (!owner) return std::string("its screen has closed");
    VELMORA_TRY(destination,
                owner->freshDestination(DownloadPolicy::writtenFileName(offered, mimeType)));
    VELMORA_TRY(AtomicFile::replace(destination, reply.body, FileLocations::privateFileMode));
    return destination;
}

// Hands the outcome on, once, on the main queue; a failure is logged first.
void finish(const FileDownload::Completion& didDownload, Stored outcome) {
    if (!outcome) Log::write("Separate download dropped: " + outcome.error());
    MainQueue::post([didDownload, outcome = std::move(outcome)] { didDownload(outcome); });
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
        return finish(didDownload, std::string("not a URL"));
    }
    transport.send(std::move(request), [mimeType = std::move(mimeType), folders = folders,
                                        didDownload = std::move(didDownload)](HttpResult result) {
        finish(didDownload, stored(std::move(result), mimeType, folders));
    });
}
