#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Replaces a file's content whole. The bytes go to a hidden temporary of a name no
// other writer uses (".HASH.XXXXXX.part" beside the file, HASH from its name), held locked while it
// is written and synced; it is then renamed over the file and the folder is synced. A reader,
// another process writing the same file, or a crash sees the old file or the new one, never part of
// one. Stateless; any thread.
class AtomicFile final {
public:
    // Nothing on success, else why the file could not be written (the old one stays).
    static std::optional<std::string> write(const std::filesystem::path& file,
                                            std::string_view bytes);

    // Removes the hidden temporaries in `folder` that writers killed before their
    // rename left behind. A temporary still being written is locked by its writer
    // and stays.
    static void removeStale(const std::filesystem::path& folder);
};
