#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Files embedded in a PDF document (its /EmbeddedFiles name tree), written and read with
// qpdf in the PDF file module (PDFFileModule), loaded at the first use: a report keeps the
// inputs it was calculated from this way, beside its visible pages. Stateless; any thread.
//
// The module's source is compiled as C++17 and this header keeps to it: qpdf's C++ headers
// do not compile as C++20 with clang (a vector of an incomplete type in qpdf's JSON class).
class PDFEmbeddedFile final {
public:
    enum class Fault {
        unreadableDocument,  // not a PDF, or damaged beyond qpdf's repair
        missing,             // no embedded file of that name
        tooLarge,            // more bytes than the reader accepts
        unreadableFile,      // the embedded file's stream cannot be decoded
        unwritable,          // qpdf could not write the document again
        unavailable,         // the PDF file module cannot be loaded
        overBound,           // the document asks more work or memory than a renderer is given
    };

    // The bytes asked for, or why there are none (with qpdf's own words where it gave some).
    struct Outcome {
        std::string bytes;
        std::optional<Fault> fault;
        std::string detail;

        bool ok() const { return !fault.has_value(); }
    };

    // `pdf` written again with `contents` embedded under `name` (replacing a file of that
    // name), of MIME type `mimeType`; the pages are untouched.
    static Outcome attach(std::string_view pdf, const std::string& name,
                          const std::string& mimeType, std::string_view contents);

    // A saved report is some 170 KB; a document read from a file is refused, unopened by
    // qpdf, when it is larger than this or not a regular file (a FIFO would block).
    static constexpr std::size_t maxDocumentBytes = 8 * 1024 * 1024;

    // The contents of the file embedded under `name` in the document at `pdf` (a file) or
    // in `bytes`, decoded, at most `maxSize` bytes: decoding stops at the bound, so a small
    // compressed stream cannot take all the time and memory there are. Only the shape this
    // program writes is read: one FlateDecode filter without decode parameters, and a
    // document without cross-reference or object streams (whose decoding is unbounded).
    static Outcome extract(const std::filesystem::path& pdf, const std::string& name,
                           std::size_t maxSize);
    static Outcome extractFromMemory(std::string_view pdf, const std::string& name,
                                     std::size_t maxSize);

    // `pdf` written again with `author` in its document information.
    static Outcome withAuthor(std::string_view pdf, const std::string& author);

    static const char* describe(Fault fault);
    // The outcome's fault in words, with qpdf's own where it gave some.
    static std::string describe(const Outcome& outcome);
};
