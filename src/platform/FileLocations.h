#pragma once

#include <filesystem>

// The application's folders, laid out like a phone app's sandbox under its home
// folder: VELMORA_HOME, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
// Each accessor creates its folder when missing; the home is read at every call,
// so a test may point VELMORA_HOME elsewhere before first use.
//
// What lies under the home is for its user alone (the store holds addresses, reports a
// hospital's prices): the folders are made, or narrowed when an older version left them
// open, to privateFolderMode, and every file the app writes there gets privateFileMode;
// a file the app opens there again is narrowed to it (narrowFile). The default home is
// the app's and is narrowed too; a home named by VELMORA_HOME keeps its mode, as it may
// be a folder the user chose.
class FileLocations final {
public:
    static constexpr unsigned privateFolderMode = 0700;
    static constexpr unsigned privateFileMode = 0600;

    static std::filesystem::path home();
    static std::filesystem::path applicationSupport();  // Library/Application Support
    static std::filesystem::path documents();           // Documents
    static std::filesystem::path temporary();           // tmp

    // Makes `folder` (its parent must exist) or narrows it to privateFolderMode; logs
    // and says so when it cannot be had.
    static bool makePrivateFolder(const std::filesystem::path& folder);
    // Gives the open file `descriptor` privateFileMode when it is a regular file of another
    // mode (a lock file, a store an older version made readable by all).
    static void narrowFile(int descriptor);
};
