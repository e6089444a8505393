#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "reports/PDFRenderBounds.h"

// A PDF from outside (a report in the report folder, whoever put it there) checked before a
// renderer is given it: read whole as a regular file of at most the size a report is read
// at (PDFEmbeddedFile::maxDocumentBytes), then
// opened with qpdf in the PDF file module and held to the bounds (PDFRenderBounds), so that
// no file can make the renderer decode gigabytes or draw pages without end. The renderer is
// then given the very bytes checked. A saved report stays far below every bound. Stateless;
// any thread (the work it does is bounded too, but not short: run it off the window's).
class PDFDocumentCheck final {
public:
    // The preview's bounds: with them, showing any file takes the app some 300 MB at most.
    static PDFRenderBounds previewBounds();

    struct Refused {
        enum class Kind {
            unreadable,   // no regular file, too large, or no PDF that qpdf reads
            overBound,    // past a bound, or of a shape whose work cannot be bounded
            unavailable,  // the PDF file module cannot be loaded: nothing can be checked
        };
        Kind kind = Kind::unreadable;
        std::string detail = {};
    };

    // The bytes of the document at `file`, checked; or why they are not given, logged with the
    // report named as logs name one (VelmoraFileManager::loggedName).
    static Result<std::string, Refused> read(const std::filesystem::path& file,
                                             const PDFRenderBounds& bounds = previewBounds());
    // Whether `pdf` stays within `bounds`.
    static Result<void, Refused> check(std::string_view pdf,
                                       const PDFRenderBounds& bounds = previewBounds());
};
