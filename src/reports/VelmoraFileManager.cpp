#include "reports/VelmoraFileManager.h"

#include <optional>
#include <system_error>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/DateText.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/UnicodeText.h"
#include "session/EmailAddress.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view divisionSlash = "\xE2\x88\x95";  // U+2215, reads as "/"
constexpr std::string_view hyphen = "\xE2\x80\x90";         // U+2010, reads as "-"
constexpr std::string_view ellipsis = "\xE2\x80\xA6";       // U+2026, for a user tag in the log

bool isHidden(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return !name.empty() && name.front() == '.';
}

bool staysInURLPath(unsigned char c) {
    static constexpr std::string_view allowed = "-._~!$&'()*+,;=:@/";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// A typed text as part of a file name: "." reads "dot", "/" the division slash, and
// control characters are dropped.
std::string fileNamePart(std::string_view text) {
    std::string part;
    part.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const auto [length, codePoint] = UnicodeText::character(text, at);
        if (length == 0) {
            part += text[at++];  // kept as typed, as the file system takes any byte
            continue;
        }
        if (codePoint == '.') {
            part += "dot";
        } else if (codePoint == '/') {
            part += divisionSlash;
        } else if (!UnicodeText::isControl(codePoint)) {
            part.append(text.substr(at, length));
        }
        at += length;
    }
    return part;
}

}  // namespace

std::optional<VelmoraFileManager::Locations> VelmoraFileManager::reportLocations(
    const std::string& name, const std::string& description, const std::string& userTag,
    std::chrono::system_clock::time_point now) {
    const auto folder = FileLocations::privateFolder(reportFolder());
    if (!folder) {
        Log::write("Pdf could not be saved");
        return std::nullopt;
    }
    return [=, folder = *folder](int copy) {
        return folder / reportFileName(name, description, now, userTag, copy);
    };
}

fs::path VelmoraFileManager::reportFolder() {
    return fs::path(FileLocations::documentsFolder) / folderName;
}

std::optional<fs::path> VelmoraFileManager::reportFileURL(
    const std::string& name, const std::string& description, const std::string& userTag,
    std::chrono::system_clock::time_point now) {
    const auto locations = reportLocations(name, description, userTag, now);
    if (!locations) return std::nullopt;
    // Never over an earlier report: two saves twelve hours apart read the same on the
    // 12-hour clock.
    for (int copy = 1; copy <= AtomicFile::maxCopies; ++copy) {
        std::error_code error;
        fs::path location = (*locations)(copy);
        if (!fs::exists(fs::symlink_status(location, error))) return location;
    }
    return std::nullopt;
}

std::vector<fs::path> VelmoraFileManager::savedReportURLs() {
    // Narrowed as it is opened, not only at the next save; never made here.
    const auto folder = FileLocations::privateFolder(reportFolder(), false);
    if (!folder) return {};
    std::error_code error;
    fs::directory_iterator entries(*folder, error);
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
                                               const std::string& userTag, int copy) {
    std::string namePart = fileNamePart(name);
    if (namePart.starts_with('-')) namePart.replace(0, 1, hyphen);
    std::string descriptionPart = fileNamePart(description);
    std::string rest = "_" + fileNamePart(DateText::format(time, DateText::fileStamp)) + "_" +
                       fileNamePart(userTag);
    if (copy > 1) rest += " " + std::to_string(copy);
    rest += fileExtension;

    // The name and the description give way, the longer first, so that the whole name
    // fits a file system's limit; the date and the user tag are what the history reads.
    const std::size_t fixed = rest.size() + 1;  // and the "_" between name and description
    const std::size_t room = fixed < maxFileNameBytes ? maxFileNameBytes - fixed : 0;
    if (namePart.size() + descriptionPart.size() > room) {
        const std::size_t half = room / 2;
        if (namePart.size() <= half) {
            descriptionPart = UnicodeText::prefix(descriptionPart, room - namePart.size());
        } else if (descriptionPart.size() <= half) {
            namePart = UnicodeText::prefix(namePart, room - descriptionPart.size());
        } else {
            namePart = UnicodeText::prefix(namePart, half);
            descriptionPart = UnicodeText::prefix(descriptionPart, room - namePart.size());
        }
    }
    return namePart + "_" + descriptionPart + rest;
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

std::optional<fs::path> VelmoraFileManager::writeReport(const std::string& bytes,
                                                        const Locations& locations) {
    const fs::path first = locations(1);
    // A save killed before its rename left a hidden temporary; the next save clears it.
    AtomicFile::removeStale(first.parent_path());
    auto written = AtomicFile::create(locations, bytes, FileLocations::privateFileMode);
    if (!written) {
        Log::write(loggedLine(
            "Cannot write the report " + loggedName(first) + ": " + written.error(), first));
        return std::nullopt;
    }
    return std::move(written).value();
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

namespace {

// Where the user tag of the report named `name` starts and ends: after its last "_", up to
// a copy number or the extension (a tag holds no "." and no blank); none without a "_".
std::optional<std::pair<std::size_t, std::size_t>> tagOf(const std::string& name) {
    const auto separator = name.rfind('_');
    if (separator == std::string::npos) return std::nullopt;
    const auto end = name.find_first_of(" .", separator + 1);
    return std::pair{separator + 1, end == std::string::npos ? name.size() : end};
}

}  // namespace

std::string VelmoraFileManager::loggedName(const fs::path& file) {
    std::string name = file.filename().string();
    if (const auto tag = tagOf(name)) name.replace(tag->first, tag->second - tag->first, ellipsis);
    return name;
}

std::string VelmoraFileManager::loggedLine(std::string line, const fs::path& file) {
    const auto replaceAll = [&line](const std::string& found, const std::string& by) {
        if (found.empty()) return;
        for (auto at = line.find(found); at != std::string::npos;
             at = line.find(found, at + by.size()))
            line.replace(at, found.size(), by);
    };
    replaceAll(file.string(), loggedName(file));
    const std::string name = file.filename().string();
    const auto tag = tagOf(name);
    // A tag without "@" names no address (and a short one would match anywhere).
    if (!tag) return line;
    const std::string text = name.substr(tag->first, tag->second - tag->first);
    if (text.find('@') != std::string::npos) replaceAll(text, std::string(ellipsis));
    return line;
}
