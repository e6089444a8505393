#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Result.h"

// Replaces whole files so that a reader, or the file system after a crash, sees either
// the old content or the new one, never a mix. Safe from any thread and from several
// processes writing in one folder.
class AtomicFile final {
public:
    // The names to try for a file that must not replace another, copy 1 first.
    using Names = std::function<std::filesystem::path(int copy)>;

    // Writes `bytes` to a fresh hidden file beside `file` (".vtmp" and six random
    // characters: unique, and short enough wherever the final name fits), held locked
    // from its creation until it has its final name so that removeStale leaves it alone,
    // flushes it to disk, renames it over `file` and flushes the folder. `permissions`
    // are those of the new file. On failure the temporary is removed, `file` is as it
    // was, and the error says what failed.
    static Result<void, std::string> replace(const std::filesystem::path& file,
                                             std::string_view bytes, mode_t permissions);

    // As replace, for a file named by the user (an export, a saved copy): only over a
    // regular file or a free name. A device (/dev/full), a folder, a pipe, a socket or a
    // link at `file` is refused and left as it is; as root, a rename over a device would
    // replace the device itself.
    static Result<void, std::string> replaceRegular(const std::filesystem::path& file,
                                                    std::string_view bytes, mode_t permissions);

    // As replace, but never over an existing file: the file gets the first of `names`
    // that is free when it is renamed, the check and the rename being one step, so that
    // another writer taking a name meanwhile only moves this file on to the next copy.
    // Gives the name the file got.
    static Result<std::filesystem::path, std::string> create(const Names& names,
                                                             std::string_view bytes,
                                                             mode_t permissions);

    // Renames `file` to the first of `names` that is free, in one step each, replacing
    // nothing. Gives the new name.
    static Result<std::filesystem::path, std::string> moveToFreeName(
        const std::filesystem::path& file, const Names& names);

    // `name`, then `name` with "-2", "-3" and so on appended.
    static Names copiesOf(const std::filesystem::path& name);

    // Removes the temporaries in `folder` that writers killed before their rename left
    // behind. A temporary still being written is locked by its writer and stays.
    static void removeStale(const std::filesystem::path& folder);

    // The prefix of the temporaries, for readers of a folder that skip them.
    static constexpr std::string_view temporaryPrefix = ".vtmp";
    // How many names create and moveToFreeName try before they give up.
    static constexpr int maxCopies = 10000;
};
