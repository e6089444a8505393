/*
 * Folds each byte into a 64-bit FNV-1a state. It returns those bits read as a signed integer, the
 * integer type SQLite stores.
 */
#include "catalogue/TextDigest.h"

std::int64_t TextDigest::of(std::string_view text) {
    std::uint64_t digest = 14695981039346656037ull;
    for (unsigned char character : text) {
        digest ^= character;
        digest *= 1099511628211ull;
    }
    return static_cast<std::int64_t>(digest);
}
