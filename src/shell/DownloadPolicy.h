#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/MimeType.h"

// What the web calculator's download helper decides about a response and the names it
// gives downloaded files, as pure functions. It downloads nothing itself.
class DownloadPolicy final {
public:
    enum class Action { cancel, allow, download };

    struct Decision {
        Action action = Action::cancel;
        // The entry whose `type` the MIME type contains, for a download.
        std::optional<MimeType> mimeType;

        bool operator==(const Decision&) const = default;
    };

    // No URL: cancel; a URL the delegate refuses: cancel; a MIME type containing an
    // entry's `type` (the first such entry): download; anything else: allow.
    static Decision decide(const std::optional<std::string>& url,
                           const std::function<bool(const std::string&)>& canNavigate,
                           const std::string& mimeType, const std::vector<MimeType>& mimeTypes);

    // The file name of a "Content-Disposition" value, as the service's pages send it
    // ("attachment; filename=report.pdf"): the value split at blanks, its second piece
    // split at "=", and when that gives two pieces of which the first contains
    // "filename", the second one unchanged (quotation marks stay). Empty pieces do not
    // count. Nothing in every other case.
    static std::optional<std::string> fileName(const std::string& contentDisposition);

    // "default." and the extension of the first entry whose `type` the MIME type
    // contains; "default" when none does.
    static std::string defaultFileName(const std::string& mimeType,
                                       const std::vector<MimeType>& mimeTypes);

    // The URL without a leading "blob:".
    static std::string withoutBlobScheme(const std::string& url);

    // The name a file is written under, when `name` came from outside (a response
    // header, the page): the part after the last "/" or "\", without NUL characters,
    // so that it names a file inside the folder it is written to. "", "." and ".."
    // give `fallback`.
    static std::string safeFileName(const std::string& name, const std::string& fallback);
};
