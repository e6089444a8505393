#include "CraftedPdf.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace {

// Runs deflate over `input` with `flush`, appending what it gives to `output`.
void deflateInto(z_stream& stream, const std::string& input, int flush, std::string& output) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    std::vector<char> buffer(1 << 16);
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        if (::deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate");
        output.append(buffer.data(), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0);
}

// Objects 1 to 4 of every crafted report: catalogue, pages, page and file specification.
const char* const commonObjects[] = {
    ("<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(inputs.json) 4 0 R] "
     ">> >> >>"),
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
    "<< /Type /Filespec /F (inputs.json) /UF (inputs.json) /EF << /F 5 0 R >> >>",
};

std::string object(int number, const std::string& body) {
    return std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

std::string stream(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

std::string offset(std::size_t at) {
    std::string text = std::to_string(at);
    return std::string(10 - text.size(), '0') + text;
}

}  // namespace

namespace CraftedPdf {

std::string report(const std::string& streamEntries, const std::string& streamData) {
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (int number = 1; number <= 4; ++number) {
        offsets.push_back(pdf.size());
        pdf += object(number, commonObjects[number - 1]);
    }
    offsets.push_back(pdf.size());
    pdf += object(5, stream("/Type /EmbeddedFile " + streamEntries, streamData));
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (const std::size_t at : offsets)
        pdf += offset(at) + " 00000 n \n";
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string reportWithXRefStream(const std::string& xrefData, int filters) {
    std::string pdf = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
    for (int number = 1; number <= 4; ++number)
        pdf += object(number, commonObjects[number - 1]);
    pdf += object(5, stream("/Type /EmbeddedFile /Filter /FlateDecode", deflated("{}")));
    const std::size_t xref = pdf.size();
    std::string chain = "[";
    for (int at = 0; at < filters; ++at)
        chain += "/FlateDecode ";
    chain += "]";
    pdf +=
        object(6, stream("/Type /XRef /Size 7 /W [1 4 1] /Root 1 0 R /Filter " + chain, xrefData));
    pdf += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string zeros(std::size_t megabytes) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string head;
    // A full flush leaves nothing that refers back: the block can follow itself.
    deflateInto(stream, std::string(1 << 20, '\0'), Z_FULL_FLUSH, head);
    std::string tail;
    deflateInto(stream, "", Z_FINISH, tail);
    deflateEnd(&stream);
    const std::string block = head.substr(2);
    std::string out = head.substr(0, 2);
    out.reserve(2 + block.size() * megabytes + tail.size());
    for (std::size_t at = 0; at < megabytes; ++at)
        out += block;
    return out + tail;
}

std::string deflated(std::string data, int times) {
    for (int at = 0; at < times; ++at) {
        z_stream stream{};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        std::string out;
        deflateInto(stream, data, Z_FINISH, out);
        deflateEnd(&stream);
        data = std::move(out);
    }
    return data;
}

}  // namespace CraftedPdf
