#include "reports/VelmoraFileManager.h"

#include <fstream>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/DateText.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "session/EmailAddress.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view divisionSlash = "\xE2\x88\x95";  // U+2215, reads as "/"

bool isHidden(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return !name.empty() && name.front() == '.';
}

bool staysInURLPath(unsigned char c) {
    static constexpr std::string_view allowed = "-._~!$&'()*+,;=:@/";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<fs::path> VelmoraFileManager::reportFileURL(
    const std::string& name, const std::string& description, const std::string& userTag,
    std::chrono::system_clock::time_point now) {
    std::error_code error;
    const fs::path documents = FileLocations::documents();
    if (!fs::is_directory(documents, error)) return std::nullopt;
    const fs::path folder = documents / folderName;
    if (!fs::is_directory(folder, error)) {
        fs::create_directory(folder, error);  // no intermediate folders
        if (error || !fs::is_directory(folder, error)) {
            Log::write("Pdf could not be saved");
            return std::nullopt;
        }
    }
    return folder / reportFileName(name, description, now, userTag);
}

std::vector<fs::path> VelmoraFileManager::savedReportURLs() {
    std::error_code error;
    const fs::path folder = FileLocations::documents() / folderName;
    fs::directory_iterator entries(folder, error);
    if (error) return {};
    std::vector<fs::path> urls;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return {};
        if (!isHidden(entries->path())) urls.push_back(entries->path());
    }
    if (error) return {};
    return urls;
}

std::string VelmoraFileManager::reportFileName(const std::string& name,
                                               const std::string& description,
                                               std::chrono::system_clock::time_point time,
                                               const std::string& userTag) {
    const std::string joined = name + "_" + description + "_" +
                               DateText::format(time, DateText::fileStamp) + "_" + userTag;
    std::string fileName;
    fileName.reserve(joined.size() + fileExtension.size() + 16);
    for (const char c : joined) {
        if (c == '.') {
            fileName += "dot";
        } else if (c == '/') {
            fileName += divisionSlash;
        } else if (c != '\0') {
            fileName += c;
        }
    }
    fileName += fileExtension;
    return fileName;
}

std::string VelmoraFileManager::userTag(const std::optional<std::string>& email) {
    if (!email) return {};
    std::string tag;
    for (const char c : EmailAddress::lowercased(*email)) {
        if (c == '.') {
            tag += "dot";
        } else {
            tag += c;
        }
    }
    return tag;
}

bool VelmoraFileManager::writeReport(const std::string& bytes, const fs::path& location) {
    // A save killed before its rename left a hidden temporary; the next save clears it.
    AtomicFile::removeStale(location.parent_path());
    if (auto failure = AtomicFile::write(location, bytes)) {
        Log::write("Cannot write the report " + location.string() + ": " + *failure);
        return false;
    }
    return true;
}

std::string VelmoraFileManager::fileURLText(const fs::path& location) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::error_code error;
    const fs::path absolute = fs::absolute(location, error);
    std::string url = "file://";
    for (const char c : (error ? location : absolute).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (staysInURLPath(byte)) {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 0x0F];
        }
    }
    return url;
}
