#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpCookie.h"
#include "platform/HttpTransport.h"
#include "shell/MimeType.h"

// The web calculator's separate download: one URL fetched apart from the web view, with
// the web view's cookies, for when the view cannot download by itself. The file lands in
// a fresh folder of the temporary directory under the name the reply's
// "Content-Disposition" gives, made safe, or else "default." and the entry's extension.
//
// Runs on the HTTP client's thread; `didDownload` runs on the main queue, and only for a
// file that arrived whole with a success status. Failures are logged and dropped.
class FileDownload final {
public:
    using Completion = std::function<void(std::filesystem::path)>;

    explicit FileDownload(HttpTransport& transport = HttpTransport::shared());

    void start(const std::string& url, std::vector<HttpCookie> cookies, MimeType mimeType,
               Completion didDownload);

    // tmp/<fresh UUID>/<fileName>, the folder made; nothing when it cannot be made.
    // `fileName` must be safe already (DownloadPolicy::safeFileName).
    static std::optional<std::filesystem::path> freshDestination(const std::string& fileName);

private:
    HttpTransport& transport;
};
