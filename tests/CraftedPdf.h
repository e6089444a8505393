#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Hostile reports made by hand, as a colleague's or a downloaded file could arrive: a
// one-page PDF whose "inputs.json" stream carries whatever dictionary entries and bytes
// a probe chooses, one whose page, fonts or pictures do, and the deflate streams that make
// decoding expensive.
namespace CraftedPdf {

// A PDF with one page and the embedded file "inputs.json" whose stream dictionary holds
// `streamEntries` (say "/Filter /FlateDecode") and whose data is `streamData`, with a
// correct cross-reference table.
std::string report(const std::string& streamEntries, const std::string& streamData);

// The same document with its cross-reference as a stream (PDF 1.5) of data `xrefData`,
// already deflated `filters` times, under as many FlateDecode filters.
std::string reportWithXRefStream(const std::string& xrefData, int filters);

// A PDF with one page of `pageEntries` (say "/MediaBox [0 0 200 200] /Resources << >>")
// whose contents are a stream of `contentEntries` and `contentData`, then `objects` (the
// bodies of objects 7, 8 and so on), with the embedded file "inputs.json" holding "{}" and
// a correct cross-reference table.
std::string page(const std::string& pageEntries, const std::string& contentEntries,
                 const std::string& contentData, const std::vector<std::string>& objects = {});

// The body of a stream object: `entries` with the length of `data`, and `data`.
std::string stream(const std::string& entries, const std::string& data);

// A JPEG's start and frame header for a picture of `width` × `height` × `components`; no
// picture data follows.
std::string jpegHeader(unsigned width, unsigned height, unsigned components);
// A JPEG 2000 code stream's start and size marker for a picture of `width` × `height` ×
// `components`; no picture data follows.
std::string jpeg2000Header(unsigned width, unsigned height, unsigned components);

// A document that asks a renderer for far more than a report does, and the bound it goes
// past, in the words of the check that refuses it (PDFDocumentCheck); or, for a document
// that qpdf cannot even open without decoding what it must not, the words of that.
struct Bomb {
    const char* rule;
    std::function<std::string()> make;
    const char* says;
    bool unreadable = false;
};
void PrintTo(const Bomb& bomb, std::ostream* out);
// Page contents, pictures, fonts and the embedded file's stream, each past a bound; each
// document is at most some megabytes.
const std::vector<Bomb>& renderBombs();
// Documents that ask as much as the preview's bounds let them, and are shown: some 250 kB of
// drawing operators, pictures decoding to 22 MB together. `says` is empty.
const std::vector<Bomb>& atTheBounds();

// A zlib stream that inflates to `megabytes` MiB of zeros, some thousand times smaller:
// one compressed MiB repeated. Its checksum is wrong, which a decoder sees only at the end.
std::string zeros(std::size_t megabytes);

// `data` deflated `times` times over, for a chain of FlateDecode filters.
std::string deflated(std::string data, int times = 1);

}  // namespace CraftedPdf
