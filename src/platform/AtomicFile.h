#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Result.h"

// Replaces whole files so that a reader, or the file system after a crash, sees either
// the old content or the new one, never a mix. Safe from any thread.
class AtomicFile final {
public:
    // Writes `bytes` to a fresh hidden file beside `file` (".vtmp" and six random
    // characters: unique, and short enough wherever the final name fits), held locked
    // while it is written so that removeStale leaves it alone, flushes it to
    // disk, renames it over `file` and flushes the folder. `permissions` are those of the
    // new file. On failure the temporary is removed, `file` is as it was, and the error
    // says what failed.
    static Result<void, std::string> replace(const std::filesystem::path& file,
                                             std::string_view bytes, mode_t permissions);

    // Removes the temporaries in `folder` that writers killed before their rename left
    // behind. A temporary still being written is locked by its writer and stays.
    static void removeStale(const std::filesystem::path& folder);

    // The prefix of the temporaries, for readers of a folder that skip them.
    static constexpr std::string_view temporaryPrefix = ".vtmp";
};
