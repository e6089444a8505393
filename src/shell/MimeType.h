#pragma once

#include <string>

// A kind of file the web calculator's page may offer for download: `type` is a fragment
// looked for in a response's MIME type ("pdf" in "application/pdf"), `fileExtension` the
// extension of the default file name.
struct MimeType {
    std::string type;
    std::string fileExtension;

    bool operator==(const MimeType&) const = default;
};
