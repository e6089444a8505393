#include "shell/DownloadPolicy.h"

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

const MimeType* firstMatch(const std::string& mimeType, const std::vector<MimeType>& mimeTypes) {
    const auto found = std::find_if(mimeTypes.begin(), mimeTypes.end(), [&](const MimeType& entry) {
        return mimeType.find(entry.type) != std::string::npos;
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

std::optional<std::string> DownloadPolicy::fileName(const std::string& contentDisposition) {
    const auto words = pieces(contentDisposition, ' ');
    if (words.size() < 2) return std::nullopt;
    const auto parts = pieces(words[1], '=');
    if (parts.size() < 2 || parts[0].find("filename") == std::string::npos) return std::nullopt;
    return parts[1];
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
