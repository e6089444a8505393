#include "platform/FileName.h"

#include "platform/UnicodeText.h"

std::string FileName::shortened(std::string_view name) {
    if (name.size() <= maxBytes) return std::string(name);
    // An extension past a few characters is no extension a program opens files by.
    static constexpr std::size_t longestExtension = 16;
    const auto dot = name.rfind('.');
    const std::string_view extension =
        dot != std::string_view::npos && dot > 0 && name.size() - dot <= longestExtension
            ? name.substr(dot)
            : std::string_view();
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    return UnicodeText::prefix(stem, maxBytes - extension.size()) + std::string(extension);
}
