#pragma once

#include <cstdint>
#include <string_view>

// A 64-bit digest of a text (FNV-1a), kept in the store in place of the text where an
// index only has to narrow the rows down: eight bytes per entry however long the
// text, and the same digest in every version, as stored files keep it. Texts that
// differ may share a digest, so whoever narrows by it still compares the texts.
class TextDigest final {
public:
    static std::int64_t of(std::string_view text);
    // The SQL function "text_digest"(text) on a connection: the digest, NULL for NULL.
    static constexpr const char* sqlFunction = "text_digest";
};
