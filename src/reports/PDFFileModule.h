#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reports/PDFEmbeddedFile.h"
#include "reports/PDFRenderBounds.h"

// What the PDF file module, libvelmora_pdffile.so, offers the app: the rewriting and reading
// of finished PDF documents with qpdf (some 4 MB and a tenth more start-up, with libcrypto
// through it), so that the app loads none of it before its first frame. PDFEmbeddedFile and
// PDFAuthor load it with ModuleLibrary::load<PDFFileModule>() at their first use; the
// module's object (QPDFFile) implements it. The command-line tool and the tests link the
// module directly.
//
// The module's source is compiled as C++17 and includes this header: it keeps to C++17.
//
// Any thread.
class PDFFileModule {
public:
    static constexpr const char* moduleFile = "libvelmora_pdffile.so";
    static constexpr const char* entryPoint = "velmora_pdffile_module";

    using Outcome = PDFEmbeddedFile::Outcome;

    // See PDFEmbeddedFile.
    virtual Outcome attach(std::string_view pdf, const std::string& name,
                           const std::string& mimeType, std::string_view contents) = 0;
    virtual Outcome extractFromMemory(std::string_view pdf, const std::string& name,
                                      std::size_t maxSize) = 0;
    // `pdf` written again with `author` in its document information.
    virtual Outcome withAuthor(std::string_view pdf, const std::string& author) = 0;
    // See PDFDocumentCheck: nothing when `pdf` stays within `bounds`, else the fault
    // (unreadableDocument, or overBound) and what went past.
    virtual Outcome checkForRendering(std::string_view pdf, const PDFRenderBounds& bounds) = 0;

protected:
    ~PDFFileModule() = default;
};
