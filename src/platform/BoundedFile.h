#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/Result.h"

// Reads a file that came from outside whole, with a bound on what it can cost: only a
// regular file (a pipe, a device or a folder under that name is refused without waiting
// on it) of at most a given size, judged on the opened file itself so that nothing can be
// swapped in between the check and the read. Stateless; any thread.
class BoundedFile final {
public:
    // The bytes of `file`, or why they are not given: it cannot be opened, is not a regular
    // file, or holds more than `maxBytes`.
    static Result<std::string, std::string> read(const std::filesystem::path& file,
                                                 std::size_t maxBytes);
};
