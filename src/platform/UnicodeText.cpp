#include "platform/UnicodeText.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString lowerComposed(std::string_view text) {
    icu::UnicodeString lower = icu::UnicodeString::fromUTF8(
                                   icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
                                   .toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composed = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return lower;
    icu::UnicodeString normal = composed->normalize(lower, status);
    return U_SUCCESS(status) ? normal : lower;
}

}  // namespace

std::string UnicodeText::lowercased(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

bool UnicodeText::containsIgnoringCase(std::string_view text, std::string_view part) {
    return lowerComposed(text).indexOf(lowerComposed(part)) >= 0;
}

std::string UnicodeText::prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

UnicodeText::Character UnicodeText::character(std::string_view text, std::size_t at) {
    return Utf8::at(text, at);
}

bool UnicodeText::isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

bool UnicodeText::isBidiControl(char32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

bool UnicodeText::isInvisibleFormat(char32_t codePoint) {
    return (codePoint >= 0x200B && codePoint <= 0x200F) || codePoint == 0x2028 ||
           codePoint == 0x2029 || codePoint == 0xFEFF;
}

std::string UnicodeText::isolated(std::string_view text) {
    static constexpr std::string_view firstStrongIsolate = "\xE2\x81\xA8";     // U+2068
    static constexpr std::string_view popDirectionalIsolate = "\xE2\x81\xA9";  // U+2069
    std::string kept;
    kept.reserve(text.size());
    bool rightToLeft = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [length, codePoint] = character(text, at);
        if (length == 0) {
            kept += text[at++];  // shown as the toolkit shows such a byte
            continue;
        }
        if (!isBidiControl(codePoint)) {
            kept.append(text.substr(at, length));
            const UCharDirection direction = u_charDirection(UChar32(codePoint));
            rightToLeft = rightToLeft || direction == U_RIGHT_TO_LEFT ||
                          direction == U_RIGHT_TO_LEFT_ARABIC || direction == U_ARABIC_NUMBER;
        }
        at += length;
    }
    if (!rightToLeft) return kept;
    return std::string(firstStrongIsolate) + kept + std::string(popDirectionalIsolate);
}

std::string UnicodeText::withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [length, codePoint] = character(text, at);
        if (length != 0 && !isControl(codePoint)) out.append(text.substr(at, length));
        at += length == 0 ? 1 : length;
    }
    return out;
}
