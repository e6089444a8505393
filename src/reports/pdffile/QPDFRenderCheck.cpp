#include "reports/pdffile/QPDFRenderCheck.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reports/pdffile/BoundedSink.h"

namespace {

using Outcome = PDFFileModule::Outcome;
using Fault = PDFEmbeddedFile::Fault;

// Where the document goes past a bound or takes a shape whose work cannot be bounded; thrown
// from anywhere in the check and caught at its top.
struct OverBound {
    std::string what;
};

std::string bytesText(std::size_t bytes) {
    return std::to_string(bytes) + " bytes";
}

// What the renderer decodes, counted against the bounds.
class Budget final {
public:
    explicit Budget(const PDFRenderBounds& bounds) : bounds(bounds) {}

    void spend(std::size_t bytes) {
        if (bytes > bounds.decodedBytes - decoded)
            throw OverBound{"the streams decode to more than " + bytesText(bounds.decodedBytes)};
        decoded += bytes;
    }
    void spendOnContent(std::size_t bytes) {
        if (bytes > bounds.contentBytes - content)
            throw OverBound{"the page contents decode to more than " +
                            bytesText(bounds.contentBytes)};
        content += bytes;
    }
    std::size_t decodedLeft() const { return bounds.decodedBytes - decoded; }
    std::size_t contentLeft() const { return bounds.contentBytes - content; }

    // The memory of a picture of these dimensions, refused past the bound of one picture.
    // Dimensions that are no number or not positive draw nothing.
    std::size_t picture(long long width, long long height, long long components,
                        long long bitsPerComponent, const std::string& what) const {
        const long long bytesPerComponent = bitsPerComponent > 8 ? 2 : 1;
        std::size_t bytes = 1;
        for (const long long factor : {width, height, components, bytesPerComponent}) {
            if (factor <= 0) return 0;
            if (static_cast<unsigned long long>(factor) > bounds.imageBytes / bytes)
                throw OverBound{what + " takes more than " + bytesText(bounds.imageBytes)};
            bytes *= static_cast<std::size_t>(factor);
        }
        return bytes;
    }

private:
    const PDFRenderBounds& bounds;
    std::size_t decoded = 0;
    std::size_t content = 0;
};

// A whole number as the renderer reads one, a real one cut toward zero.
long long integer(QPDFObjectHandle value, long long fallback) {
    if (value.isInteger()) return value.getIntValue();
    if (!value.isReal()) return fallback;
    constexpr double far = 1e18;
    return static_cast<long long>(std::clamp(value.getNumericValue(), -far, far));
}

bool isOneOf(QPDFObjectHandle name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* one) { return name.isNameAndEquals(one); });
}

// The components of a pixel in `space`; the most a pixel may take (4) where it cannot be
// told (a named resource, a JPEG 2000 picture's own space).
long long components(QPDFObjectHandle space) {
    if (isOneOf(space, {"/DeviceGray", "/G", "/CalGray", "/Indexed", "/I", "/Separation"}))
        return 1;
    if (isOneOf(space, {"/DeviceRGB", "/RGB", "/CalRGB", "/Lab"})) return 3;
    if (!space.isArray() || space.getArrayNItems() == 0) return 4;
    QPDFObjectHandle family = space.getArrayItem(0);
    if (isOneOf(family, {"/Indexed", "/I", "/Separation", "/CalGray"})) return 1;
    if (isOneOf(family, {"/CalRGB", "/Lab"})) return 3;
    if (family.isNameAndEquals("/ICCBased") && space.getArrayNItems() > 1) {
        QPDFObjectHandle profile = space.getArrayItem(1);
        const long long n = profile.isStream() ? integer(profile.getDict().getKey("/N"), 4) : 4;
        return n >= 1 && n <= 4 ? n : 4;
    }
    if (family.isNameAndEquals("/DeviceN") && space.getArrayNItems() > 1 &&
        space.getArrayItem(1).isArray())
        return std::max(1, space.getArrayItem(1).getArrayNItems());
    return 4;
}

std::uint32_t bigEndian(const unsigned char* at, int length) {
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | at[i];
    return value;
}

// The dimensions a JPEG's own frame header gives (the renderer decodes by them), or none.
struct Frame {
    long long width = 0;
    long long height = 0;
    long long components = 0;
    long long bits = 8;
};

bool jpegFrame(const std::string& data, Frame& frame) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t at = 2;
    if (data.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    while (at + 4 <= data.size()) {
        if (bytes[at] != 0xFF) return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // scan or end before a frame
        const std::size_t length = bigEndian(bytes + at + 2, 2);
        const bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (length < 8 || at + 2 + length > data.size()) return false;
            frame.bits = bytes[at + 4];
            frame.height = bigEndian(bytes + at + 5, 2);
            frame.width = bigEndian(bytes + at + 7, 2);
            frame.components = bytes[at + 9];
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// The dimensions a JPEG 2000 code stream's size marker gives, or none.
bool jpeg2000Size(const std::string& data, Frame& frame) {
    static const std::string startAndSize("\xFF\x4F\xFF\x51", 4);
    const std::size_t found = data.find(startAndSize);
    if (found == std::string::npos || found + 4 + 38 > data.size()) return false;
    const auto* siz = reinterpret_cast<const unsigned char*>(data.data()) + found + 4;
    const long long width = bigEndian(siz + 4, 4);
    const long long height = bigEndian(siz + 8, 4);
    const long long left = bigEndian(siz + 12, 4);
    const long long top = bigEndian(siz + 16, 4);
    frame.width = width - left;
    frame.height = height - top;
    frame.components = bigEndian(siz + 36, 2);
    // Each component's depth follows; the deepest counts.
    frame.bits = 8;
    for (long long component = 0; component < frame.components; ++component) {
        const std::size_t depth = found + 4 + 38 + std::size_t(component) * 3;
        if (depth >= data.size()) return false;
        frame.bits = std::max<long long>(frame.bits, (data[depth] & 0x7F) + 1);
    }
    return true;
}

// The filters of a stream (or an inline picture), one name each.
std::vector<std::string> filtersOf(QPDFObjectHandle filter) {
    std::vector<std::string> names;
    if (filter.isName()) names.push_back(filter.getName());
    if (filter.isArray()) {
        for (int at = 0; at < filter.getArrayNItems(); ++at) {
            QPDFObjectHandle name = filter.getArrayItem(at);
            names.push_back(name.isName() ? name.getName() : "(not a name)");
        }
    }
    return names;
}

// A predictor runs over rows of Columns × Colors × BitsPerComponent bits, held whole.
void checkPredictor(QPDFObjectHandle parameters) {
    if (parameters.isArray() && parameters.getArrayNItems() == 1)
        parameters = parameters.getArrayItem(0);
    if (parameters.isNull()) return;
    if (!parameters.isDictionary()) throw OverBound{"decode parameters of another shape"};
    const long long predictor = integer(parameters.getKey("/Predictor"), 1);
    if (predictor == 1) return;
    const long long columns = integer(parameters.getKey("/Columns"), 1);
    const long long colors = integer(parameters.getKey("/Colors"), 1);
    const long long bits = integer(parameters.getKey("/BitsPerComponent"), 8);
    constexpr long long maxRowBits = 8LL * 1024 * 1024;
    if (columns < 1 || colors < 1 || colors > 32 || bits < 1 || bits > 16 ||
        columns > maxRowBits / (colors * bits))
        throw OverBound{"a predictor over rows longer than 1 MiB"};
}

// Calls `visit` on `object` and on every dictionary and array held in it directly (a font
// may be written inside a page's resources rather than as an object of its own).
template <class Visit>
void forEachDirect(QPDFObjectHandle object, const Visit& visit) {
    visit(object);
    if (object.isStream()) object = object.getDict();
    if (object.isDictionary()) {
        for (const auto& entry : object.getDictAsMap()) {
            if (!entry.second.isIndirect()) forEachDirect(entry.second, visit);
        }
    } else if (object.isArray()) {
        for (int at = 0; at < object.getArrayNItems(); ++at) {
            QPDFObjectHandle item = object.getArrayItem(at);
            if (!item.isIndirect()) forEachDirect(item, visit);
        }
    }
}

// Which streams hold drawing operators: page contents, forms, tiling patterns, Type 3 glyphs
// and annotations' appearances.
std::set<QPDFObjGen> contentStreams(QPDF& document, const std::vector<QPDFObjectHandle>& all) {
    std::set<QPDFObjGen> found;
    const auto add = [&](QPDFObjectHandle stream) {
        if (stream.isStream()) found.insert(stream.getObjGen());
    };
    // A stream, or each stream of an array or dictionary.
    const auto addEach = [&](QPDFObjectHandle holder) {
        add(holder);
        for (int at = 0; holder.isArray() && at < holder.getArrayNItems(); ++at)
            add(holder.getArrayItem(at));
        if (!holder.isDictionary()) return;
        for (const auto& entry : holder.getDictAsMap())
            add(entry.second);
    };
    for (QPDFObjectHandle page : document.getAllPages())
        addEach(page.getKey("/Contents"));
    for (QPDFObjectHandle object : all) {
        forEachDirect(object, [&](QPDFObjectHandle held) {
            if (held.isStream()) {
                QPDFObjectHandle dictionary = held.getDict();
                if (dictionary.getKey("/Subtype").isNameAndEquals("/Form") ||
                    integer(dictionary.getKey("/PatternType"), 0) == 1)
                    add(held);
                return;
            }
            if (!held.isDictionary()) return;
            if (held.getKey("/Subtype").isNameAndEquals("/Type3"))
                addEach(held.getKey("/CharProcs"));
            QPDFObjectHandle appearances = held.getKey("/AP");
            if (!appearances.isDictionary()) return;
            for (const char* state : {"/N", "/R", "/D"})
                addEach(appearances.getKey(state));
        });
    }
    return found;
}

// Reads the inline pictures of decoded drawing operators: each dictionary between BI and ID.
class InlinePictures final : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit InlinePictures(const Budget& budget) : budget(budget) {}

    void handleObject(QPDFObjectHandle object) override {
        if (object.isOperator()) {
            const std::string name = object.getOperatorValue();
            if (name == "BI") {
                inPicture = true;
                entries.clear();
            } else if (name == "ID" && inPicture) {
                inPicture = false;
                check();
            }
        } else if (inPicture) {
            entries.push_back(object);
        }
    }
    void handleEOF() override {}

private:
    QPDFObjectHandle entry(std::initializer_list<const char*> keys) const {
        for (std::size_t at = 0; at + 1 < entries.size(); at += 2) {
            for (const char* key : keys) {
                if (QPDFObjectHandle(entries[at]).isNameAndEquals(key)) return entries[at + 1];
            }
        }
        return QPDFObjectHandle::newNull();
    }

    void check() const {
        // Hex and ASCII85 text only shrink; the others could decode far past the operators.
        for (const std::string& filter : filtersOf(entry({"/F", "/Filter"}))) {
            if (filter != "/AHx" && filter != "/ASCIIHexDecode" && filter != "/A85" &&
                filter != "/ASCII85Decode")
                throw OverBound{"an inline picture under " + filter};
        }
        const bool mask =
            entry({"/IM", "/ImageMask"}).isBool() && entry({"/IM", "/ImageMask"}).getBoolValue();
        budget.picture(integer(entry({"/W", "/Width"}), 0), integer(entry({"/H", "/Height"}), 0),
                       mask ? 1 : components(entry({"/CS", "/ColorSpace"})),
                       mask ? 1 : integer(entry({"/BPC", "/BitsPerComponent"}), 8),
                       "an inline picture");
    }

    const Budget& budget;
    bool inPicture = false;
    std::vector<QPDFObjectHandle> entries;
};

// One stream checked, decoded where Flate decodes it, its decoded bytes spent.
void checkStream(QPDF& document, QPDFObjectHandle stream, bool content, Budget& budget) {
    QPDFObjectHandle dictionary = stream.getDict();
    for (const char* key : {"/F", "/FFilter", "/FDecodeParms"}) {
        if (!dictionary.getKey(key).isNull())
            throw OverBound{std::string("a stream with ") + (key + 1)};
    }
    if (isOneOf(dictionary.getKey("/Type"), {"/ObjStm", "/XRef"}))
        throw OverBound{"an object or cross-reference stream"};
    const std::vector<std::string> filters = filtersOf(dictionary.getKey("/Filter"));
    if (filters.size() > 1) throw OverBound{"a stream of more than one filter"};
    const std::string filter = filters.empty() ? "" : filters.front();
    if (!filter.empty() && filter != "/FlateDecode" && filter != "/DCTDecode" &&
        filter != "/JPXDecode")
        throw OverBound{"a stream under " + filter};
    if (filter == "/FlateDecode") checkPredictor(dictionary.getKey("/DecodeParms"));

    const bool picture = dictionary.getKey("/Subtype").isNameAndEquals("/Image");
    std::size_t pictureBytes = 0;
    if (picture) {
        const bool mask = dictionary.getKey("/ImageMask").isBool() &&
                          dictionary.getKey("/ImageMask").getBoolValue();
        pictureBytes = budget.picture(
            integer(dictionary.getKey("/Width"), 0), integer(dictionary.getKey("/Height"), 0),
            mask ? 1 : components(dictionary.getKey("/ColorSpace")),
            mask ? 1 : integer(dictionary.getKey("/BitsPerComponent"), 8), "a picture");
    }
    if (filter == "/DCTDecode" || filter == "/JPXDecode") {
        // Decoded by the renderer by the picture's own header, outside any count: bounded by
        // its dimensions there as well as by those declared.
        const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
        const std::string data(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        Frame frame;
        const bool read =
            filter == "/DCTDecode" ? jpegFrame(data, frame) : jpeg2000Size(data, frame);
        if (!read) throw OverBound{"a " + filter.substr(1) + " picture without its dimensions"};
        const std::size_t ownBytes = budget.picture(frame.width, frame.height, frame.components,
                                                    frame.bits, "a picture by its own header");
        budget.spend(std::max(pictureBytes, ownBytes));
        return;
    }
    BoundedSink sink(
        content ? std::min(budget.decodedLeft(), budget.contentLeft()) : budget.decodedLeft(),
        content);
    bool decoded = false;
    try {
        decoded = stream.pipeStreamData(&sink, nullptr, 0, qpdf_dl_generalized, true, false);
    } catch (const BoundedSink::Exceeded&) {
    }
    if (sink.exceeded) {
        throw OverBound{content ? "the page contents decode to more than the bound"
                                : "the streams decode to more than the bound"};
    }
    // A stream that does not decode is drawn as far as it goes (or not at all), never
    // further.
    (void)decoded;
    budget.spend(std::max(sink.count, pictureBytes));
    if (!content) return;
    budget.spendOnContent(sink.count);
    InlinePictures pictures(budget);
    QPDFObjectHandle::parseContentStream(document.newStream(sink.bytes), &pictures);
}

void checkPages(QPDF& document, const PDFRenderBounds& bounds) {
    const std::vector<QPDFObjectHandle>& pages = document.getAllPages();
    if (pages.size() > bounds.pages)
        throw OverBound{"more than " + std::to_string(bounds.pages) + " pages"};
    for (QPDFObjectHandle page : pages) {
        QPDFObjectHandle box = QPDFPageObjectHelper(page).getCropBox();
        if (!box.isRectangle()) continue;  // drawn on the renderer's default page
        const QPDFObjectHandle::Rectangle corners = box.getArrayAsRectangle();
        const double width = std::abs(corners.urx - corners.llx);
        const double height = std::abs(corners.ury - corners.lly);
        const double shorter = std::min(width, height);
        if (shorter < 1 || std::max(width, height) > bounds.pageAspect * shorter)
            throw OverBound{"a page longer than " + std::to_string(int(bounds.pageAspect)) +
                            " times its width"};
    }
}

}  // namespace

Outcome QPDFRenderCheck::check(QPDF& document, const PDFRenderBounds& bounds) {
    try {
        if (document.isEncrypted()) throw OverBound{"an encrypted document"};
        if (document.getObjectCount() > bounds.objects)
            throw OverBound{"more than " + std::to_string(bounds.objects) + " objects"};
        checkPages(document, bounds);
        const std::vector<QPDFObjectHandle> all = document.getAllObjects();
        const std::set<QPDFObjGen> contents = contentStreams(document, all);
        Budget budget(bounds);
        for (QPDFObjectHandle object : all) {
            if (object.isStream())
                checkStream(document, object, contents.count(object.getObjGen()) > 0, budget);
        }
        return Outcome{{}, std::nullopt, {}};
    } catch (const OverBound& over) {
        return Outcome{{}, Fault::overBound, over.what};
    } catch (const std::exception& failure) {
        return Outcome{{}, Fault::unreadableDocument, failure.what()};
    }
}
