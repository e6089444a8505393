#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "webcalculator/MimeType.h"

// What the web calculator's download helper decides about a response and the names it
// gives downloaded files, as pure functions. It downloads nothing itself.
class DownloadPolicy final {
public:
    enum class Action { cancel, allow, download };

    struct Decision {
        Action action = Action::cancel;
        // The entry of the MIME type, for a download.
        std::optional<MimeType> mimeType;

        bool operator==(const Decision&) const = default;
    };

    // No URL: cancel; a URL the delegate refuses: cancel; the MIME type of an entry (the
    // first such entry): download; anything else: allow.
    static Decision decide(const std::optional<std::string>& url,
                           const std::function<bool(const std::string&)>& canNavigate,
                           const std::string& mimeType, const std::vector<MimeType>& mimeTypes);

    // Whether `mimeType` (a Content-Type value) is the entry's type: compared without
    // its parameters, surrounding blanks and case ("Application/PDF; charset=binary").
    static bool isOfType(const std::string& mimeType, const MimeType& entry);

    // The file name of a "Content-Disposition" value, as the service's pages send it
    // ("attachment; filename=report.pdf"): the value split at blanks, its second piece
    // split at "=", and when that gives two pieces of which the first contains
    // "filename", the second one without quotation marks. Empty pieces do not count.
    // Nothing in every other case.
    static std::optional<std::string> fileName(const std::string& contentDisposition);

    // "default." and the extension of the first entry of the MIME type; "default" when
    // there is none.
    static std::string defaultFileName(const std::string& mimeType,
                                       const std::vector<MimeType>& mimeTypes);

    // The URL without a leading "blob:".
    static std::string withoutBlobScheme(const std::string& url);

    // The name a file is written under, when `name` came from outside (a response
    // header, the page): the part after the last "/" or "\", without NUL characters,
    // so that it names a file inside the folder it is written to. "", "." and ".."
    // give `fallback`.
    static std::string safeFileName(const std::string& name, const std::string& fallback);

    // The name a download of the entry's type is written under: the offered name (or
    // "default") made safe, ending in "." and the entry's extension whatever it ended in
    // ("report.html" is written as "report.html.pdf"), so that what opens the file is
    // what opens that type.
    static std::string writtenFileName(const std::optional<std::string>& offered,
                                       const MimeType& entry);
};
