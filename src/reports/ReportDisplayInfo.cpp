#include "reports/ReportDisplayInfo.h"

#include <string_view>
#include <vector>

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::vector<std::string> splitAtUnderscores(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = text.find('_'); at != std::string::npos; at = text.find('_', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

ReportDisplayInfo reportDisplayInfo(const std::filesystem::path& location) {
    std::string stem = location.filename().string();
    replaceAll(stem, ".pdf", "");
    auto parts = splitAtUnderscores(stem);
    if (parts.size() < 3) return {};
    replaceAll(parts[2], "dot", ".");
    return {parts[0], parts[1], parts[2], location};
}
