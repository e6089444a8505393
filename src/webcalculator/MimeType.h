#pragma once

#include <string>

// A kind of file the web calculator's page may offer for download: `type` is the MIME
// type a response must have ("application/pdf"; its case and parameters do not count),
// `fileExtension` the extension every such file is written with.
struct MimeType {
    std::string type;
    std::string fileExtension;

    bool operator==(const MimeType&) const = default;
};
