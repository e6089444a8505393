#include "webcalculator/DownloadPolicy.h"

#include <algorithm>

namespace {

std::vector<std::string> pieces(const std::string& text, char separator) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(separator, start), text.size());
        if (end > start) found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    });
    return text;
}

const MimeType* firstMatch(const std::string& mimeType, const std::vector<MimeType>& mimeTypes) {
    const auto found = std::find_if(mimeTypes.begin(), mimeTypes.end(), [&](const MimeType& entry) {
        return DownloadPolicy::isOfType(mimeType, entry);
    });
    return found == mimeTypes.end() ? nullptr : &*found;
}

}  // namespace

DownloadPolicy::Decision DownloadPolicy::decide(
    const std::optional<std::string>& url,
    const std::function<bool(const std::string&)>& canNavigate, const std::string& mimeType,
    const std::vector<MimeType>& mimeTypes) {
    if (!url) return {Action::cancel, std::nullopt};
    if (canNavigate && !canNavigate(*url)) return {Action::cancel, std::nullopt};
    if (const MimeType* entry = firstMatch(mimeType, mimeTypes)) {
        return {Action::download, *entry};
    }
    return {Action::allow, std::nullopt};
}

bool DownloadPolicy::isOfType(const std::string& mimeType, const MimeType& entry) {
    const std::string essence = mimeType.substr(0, mimeType.find(';'));
    const auto first = essence.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const auto last = essence.find_last_not_of(" \t");
    return lowerCase(essence.substr(first, last - first + 1)) == lowerCase(entry.type);
}

std::optional<std::string> DownloadPolicy::fileName(const std::string& contentDisposition) {
    const auto words = pieces(contentDisposition, ' ');
    if (words.size() < 2) return std::nullopt;
    const auto parts = pieces(words[1], '=');
    if (parts.size() < 2 || parts[0].find("filename") == std::string::npos) return std::nullopt;
    // A quoted name's marks are no part of it.
    std::string name = parts[1];
    std::erase(name, '"');
    if (name.empty()) return std::nullopt;
    return name;
}

std::string DownloadPolicy::defaultFileName(const std::string& mimeType,
                                            const std::vector<MimeType>& mimeTypes) {
    const MimeType* entry = firstMatch(mimeType, mimeTypes);
    return entry ? "default." + entry->fileExtension : "default";
}

std::string DownloadPolicy::withoutBlobScheme(const std::string& url) {
    return url.rfind("blob:", 0) == 0 ? url.substr(5) : url;
}

std::string DownloadPolicy::safeFileName(const std::string& name, const std::string& fallback) {
    const auto separator = name.find_last_of("/\\");
    std::string base = separator == std::string::npos ? name : name.substr(separator + 1);
    std::erase(base, '\0');
    if (base.empty() || base == "." || base == "..") return fallback;
    return base;
}

std::string DownloadPolicy::writtenFileName(const std::optional<std::string>& offered,
                                            const MimeType& entry) {
    const std::string extension = "." + entry.fileExtension;
    std::string name = safeFileName(offered.value_or("default"), "default");
    // An ending that is the extension in another case is that extension.
    if (name.size() > extension.size() &&
        lowerCase(name.substr(name.size() - extension.size())) == lowerCase(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name + extension;
}
