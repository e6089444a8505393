// Report file names: whatever the user types as name and description, and whatever
// address is signed in, the name names one file directly inside the report folder,
// ends in ".pdf" with no other "." (every "." becomes "dot"), and its file URL reads
// back as the path it was made from.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "reports/VelmoraFileManager.h"

namespace {

// The input as three texts split at the byte 0x1F, then a time from the first bytes.
std::string take(std::string_view& rest) {
    const auto cut = rest.find('\x1F');
    std::string part(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    return part;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            out += text[at];
            continue;
        }
        fuzz::require(at + 2 < text.size(), "a percent sign is followed by two digits");
        const int high = hexValue(text[at + 1]);
        const int low = hexValue(text[at + 2]);
        fuzz::require(high >= 0 && low >= 0, "a percent sign is followed by two hex digits");
        out += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int64_t seconds = 0;
    if (size >= sizeof(std::int32_t)) {
        std::int32_t stamp = 0;
        std::memcpy(&stamp, data, sizeof stamp);
        seconds = stamp;
    }
    auto rest = fuzz::text(data, size);
    const std::string name = take(rest);
    const std::string description = take(rest);
    const std::string email(rest);
    const auto time = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));

    const std::string tag = VelmoraFileManager::userTag(email);
    fuzz::require(tag.find('.') == std::string::npos, "a user tag holds no point");

    const std::string file = VelmoraFileManager::reportFileName(name, description, time, tag);
    const std::string_view extension = VelmoraFileManager::fileExtension;
    fuzz::require(file.size() > extension.size() && file.compare(file.size() - extension.size(),
                                                                 extension.size(), extension) == 0,
                  "a report name ends in .pdf");
    fuzz::require(file.find('.') == file.size() - extension.size(),
                  "the extension's point is the name's only one");
    fuzz::require(file.find('/') == std::string::npos, "a report name holds no slash");
    fuzz::require(file.find('\0') == std::string::npos, "a report name holds no NUL");

    const std::filesystem::path folder = "/reports/Velmora";
    const auto location = folder / file;
    fuzz::require(location.parent_path() == folder, "the report stays in its folder");
    fuzz::require(location.filename() == file, "the name is one path component");
    // The name and the description give way so that the whole name fits the file
    // system's limit on one name. The user tag does not: an address long enough (and
    // every "." in it becomes "dot") still makes a name the save cannot create.
    const std::size_t bare = VelmoraFileManager::reportFileName("", "", time, tag).size();
    if (bare <= VelmoraFileManager::maxFileNameBytes)
        fuzz::require(file.size() <= VelmoraFileManager::maxFileNameBytes,
                      "a report name fits the file system");

    const std::string url = VelmoraFileManager::fileURLText(location);
    fuzz::require(url.rfind("file://", 0) == 0, "a file URL opens with file://");
    fuzz::require(percentDecoded(std::string_view(url).substr(7)) == location.string(),
                  "a file URL reads back as its path");
    return 0;
}
