#pragma once

#include <cstddef>
#include <string>

// Hostile reports made by hand, as a colleague's or a downloaded file could arrive: a
// one-page PDF whose "inputs.json" stream carries whatever dictionary entries and bytes
// a probe chooses, and the deflate streams that make decoding expensive.
namespace CraftedPdf {

// A PDF with one page and the embedded file "inputs.json" whose stream dictionary holds
// `streamEntries` (say "/Filter /FlateDecode") and whose data is `streamData`, with a
// correct cross-reference table.
std::string report(const std::string& streamEntries, const std::string& streamData);

// The same document with its cross-reference as a stream (PDF 1.5) of data `xrefData`,
// already deflated `filters` times, under as many FlateDecode filters.
std::string reportWithXRefStream(const std::string& xrefData, int filters);

// A zlib stream that inflates to `megabytes` MiB of zeros, some thousand times smaller:
// one compressed MiB repeated. Its checksum is wrong, which a decoder sees only at the end.
std::string zeros(std::size_t megabytes);

// `data` deflated `times` times over, for a chain of FlateDecode filters.
std::string deflated(std::string data, int times = 1);

}  // namespace CraftedPdf
