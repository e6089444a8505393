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

// Objects 1, 2 and so on, numbered in order, with a correct cross-reference table.
std::string document(const std::string& version, const std::vector<std::string>& bodies) {
    std::string pdf = "%PDF-" + version + "\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < bodies.size(); ++at) {
        offsets.push_back(pdf.size());
        pdf += object(int(at) + 1, bodies[at]);
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets)
        pdf += offset(at) + " 00000 n \n";
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Some 16 GiB of zeros under three FlateDecode filters: a few kilobytes in the file.
std::string threeLayers() {
    return CraftedPdf::deflated(CraftedPdf::zeros(16 * 1024), 2);
}

constexpr const char* squarePage = "/MediaBox [0 0 200 200] /Resources << >>";

// A page that draws one picture over itself: an image stream of `entries` and `data`.
std::string pictureOnAPage(const std::string& entries, const std::string& data) {
    return CraftedPdf::page(
        "/MediaBox [0 0 200 200] /Resources << /XObject << /Im1 7 0 R >> >>", "",
        "q 200 0 0 200 0 0 cm /Im1 Do Q",
        {CraftedPdf::stream("/Type /XObject /Subtype /Image " + entries, data)});
}

}  // namespace

namespace CraftedPdf {

std::string stream(const std::string& entries, const std::string& data) {
    return ::stream(entries, data);
}

std::string page(const std::string& pageEntries, const std::string& contentEntries,
                 const std::string& contentData, const std::vector<std::string>& objects) {
    std::vector<std::string> bodies = {
        commonObjects[0],
        commonObjects[1],
        "<< /Type /Page /Parent 2 0 R " + pageEntries + " /Contents 6 0 R >>",
        commonObjects[3],
        ::stream("/Type /EmbeddedFile /Filter /FlateDecode", deflated("{}")),
        ::stream(contentEntries, contentData),
    };
    bodies.insert(bodies.end(), objects.begin(), objects.end());
    return document("1.4", bodies);
}

std::string jpegHeader(unsigned width, unsigned height, unsigned components) {
    std::string header = "\xFF\xD8\xFF\xC0";
    const unsigned length = 8 + 3 * components;
    for (const unsigned value : {length >> 8, length & 0xFF, 8u, height >> 8, height & 0xFF,
                                 width >> 8, width & 0xFF, components})
        header += char(value);
    for (unsigned component = 1; component <= components; ++component)
        header += std::string{char(component), char(0x11), char(0)};
    return header + "\xFF\xD9";
}

std::string jpeg2000Header(unsigned width, unsigned height, unsigned components) {
    std::string header = "\xFF\x4F\xFF\x51";
    const auto add = [&header](unsigned value, int bytes) {
        for (int at = bytes - 1; at >= 0; --at)
            header += char((value >> (8 * at)) & 0xFF);
    };
    add(38 + 3 * components, 2);  // Lsiz
    add(0, 2);                    // Rsiz
    for (const unsigned value : {width, height, 0u, 0u, width, height, 0u, 0u})
        add(value, 4);
    add(components, 2);
    for (unsigned component = 0; component < components; ++component) {
        add(7, 1);  // 8 bits, unsigned
        add(1, 1);
        add(1, 1);
    }
    return header + "\xFF\xD9";
}

void PrintTo(const Bomb& bomb, std::ostream* out) {
    *out << bomb.rule;
}

const std::vector<Bomb>& renderBombs() {
    static const std::vector<Bomb> bombs = {
        {"PageContentsInflatingTo4GiB",
         [] { return page(squarePage, "/Filter /FlateDecode", zeros(4 * 1024)); },
         "the page contents decode to more than"},
        {"APictureDeclaring100000By100000Pixels",
         [] {
             return pictureOnAPage(
                 "/Width 100000 /Height 100000 /ColorSpace /DeviceRGB "
                 "/BitsPerComponent 8 /Filter /FlateDecode",
                 deflated(std::string(4096, '\0')));
         },
         "a picture takes more than"},
        {"AJpegWhoseOwnHeaderIs60000By60000",
         [] {
             return pictureOnAPage(
                 "/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                 jpegHeader(60000, 60000, 3));
         },
         "a picture by its own header takes more than"},
        {"AJpeg2000WhoseOwnSizeIs60000By60000",
         [] {
             return pictureOnAPage("/Width 1 /Height 1 /BitsPerComponent 8 /Filter /JPXDecode",
                                   jpeg2000Header(60000, 60000, 3));
         },
         "a picture by its own header takes more than"},
        {"AFontProgramInflatingTo4GiB",
         [] {
             return page("/MediaBox [0 0 200 200] /Resources << /Font << /F1 7 0 R >> >>", "",
                         "BT /F1 12 Tf 10 10 Td (A) Tj ET",
                         {"<< /Type /Font /Subtype /TrueType /BaseFont /Crafted /FirstChar 65 "
                          "/LastChar 65 /Widths [500] /FontDescriptor 8 0 R >>",
                          "<< /Type /FontDescriptor /FontName /Crafted /Flags 32 /FontBBox [0 0 "
                          "1000 1000] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 "
                          "/StemV 80 /FontFile2 9 0 R >>",
                          stream("/Filter /FlateDecode", zeros(4 * 1024))});
         },
         "the streams decode to more than"},
        {"AnInlinePictureUnderFlate",
         [] {
             return page(squarePage, "",
                         "q 200 0 0 200 0 0 cm BI /W 4000 /H 4000 /CS /G /BPC 8 /F /Fl ID " +
                             deflated(std::string(1 << 20, '\0')) + "\nEI Q");
         },
         "an inline picture under /Fl"},
        {"PageContentsUnderThreeFilters",
         [] {
             return page(squarePage, "/Filter [/FlateDecode /FlateDecode /FlateDecode]",
                         threeLayers());
         },
         "a stream of more than one filter"},
        {"APredictorOfTwoBillionColumnsOnThePage",
         [] {
             return page(squarePage,
                         "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 1 "
                         "/Columns 2000000000 >>",
                         deflated(std::string(4096, 'x')));
         },
         "a predictor over rows longer than"},
        {"PageContentsUnderLZW",
         [] { return page(squarePage, "/Filter /LZWDecode", std::string(4096, '\x80')); },
         "a stream under /LZWDecode"},
        {"PageContentsInAnotherFile", [] { return page(squarePage, "/F (/dev/zero)", ""); },
         "a stream with F"},
        {"APage100TimesAsTallAsWide",
         [] { return page("/MediaBox [0 0 10 1000] /Resources << >>", "", "0 0 10 10 re f"); },
         "a page longer than 10 times its width"},
        {"TheEmbeddedFileUnderThreeFilters",
         [] { return report("/Filter [/FlateDecode /FlateDecode /FlateDecode]", threeLayers()); },
         "a stream of more than one filter"},
        {"TheEmbeddedFileInflatingTo7GiB",
         [] { return report("/Filter /FlateDecode", zeros(7 * 1024)); },
         "the streams decode to more than"},
        // Its only cross-reference is the stream that qpdf is not let decode.
        {"ACrossReferenceStreamUnderThreeFilters",
         [] { return reportWithXRefStream(threeLayers(), 3); }, "unable to find trailer", true},
    };
    return bombs;
}

const std::vector<Bomb>& atTheBounds() {
    static const std::vector<Bomb> documents = {
        {"A250KBOfDrawingOperators",
         [] {
             std::string operators;
             while (operators.size() < 250000)
                 operators += "0 0 1 1 re f\n";
             return page(squarePage, "/Filter /FlateDecode", deflated(operators));
         },
         ""},
        {"FivePicturesDecodingTo22MB",
         [] {
             std::string resources = "/MediaBox [0 0 200 200] /Resources << /XObject << ";
             std::string operators;
             std::vector<std::string> pictures;
             for (int at = 0; at < 5; ++at) {
                 const std::string name = "/I" + std::to_string(at);
                 resources += name + " " + std::to_string(7 + at) + " 0 R ";
                 operators += "q 200 0 0 200 0 0 cm " + name + " Do Q\n";
                 pictures.push_back(
                     stream("/Type /XObject /Subtype /Image /Width 1500 /Height 1000 "
                            "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                            deflated(std::string(1500 * 1000 * 3, char(0x40 + at)))));
             }
             return page(resources + ">> >>", "", operators, pictures);
         },
         ""},
    };
    return documents;
}

std::string report(const std::string& streamEntries, const std::string& streamData) {
    return document("1.4", {commonObjects[0], commonObjects[1], commonObjects[2], commonObjects[3],
                            ::stream("/Type /EmbeddedFile " + streamEntries, streamData)});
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
