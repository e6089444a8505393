#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpCookie.h"
#include "platform/HttpTransport.h"
#include "platform/Result.h"
#include "webcalculator/DownloadFolders.h"
#include "webcalculator/MimeType.h"

// The web calculator's separate download: one URL fetched apart from the web view, with
// the web view's cookies, for when the view cannot download by itself. Only a reply of
// the entry's MIME type is taken; the file lands in a fresh folder of `folders` under the
// name the reply's "Content-Disposition" gives, made safe and given the entry's
// extension, or else "default." and that extension. A reply that arrives after its
// folders are gone (the screen has closed) is dropped.
//
// Runs on the HTTP client's thread; `didDownload` runs once, on the main queue, with the
// file when it arrived whole with a success status, else with why it was dropped. A
// failure is logged and leaves no file behind.
class FileDownload final {
public:
    using Completion = std::function<void(Result<std::filesystem::path, std::string>)>;

    FileDownload(HttpTransport& transport, std::weak_ptr<DownloadFolders> folders);

    void start(const std::string& url, std::vector<HttpCookie> cookies, MimeType mimeType,
               Completion didDownload);

private:
    HttpTransport& transport;
    std::weak_ptr<DownloadFolders> folders;
};
