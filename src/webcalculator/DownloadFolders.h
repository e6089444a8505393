#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

// The fresh folders of the temporary directory (tmp/<UUID>/) that the web calculator's
// downloads are written into, for as long as the screen that owns them is open: each is
// removed with its owner. A run that ends without closing the screen leaves its folders
// behind, which removeStale, called as the application starts, takes away; while an owner
// lives it holds a shared lock on each of its folders, so that another running instance
// of the application leaves them alone.
//
// Thread-safe: the separate download makes its folder on the HTTP client's thread.
class DownloadFolders final {
public:
    DownloadFolders() = default;
    ~DownloadFolders();
    DownloadFolders(const DownloadFolders&) = delete;
    DownloadFolders& operator=(const DownloadFolders&) = delete;

    // tmp/<fresh UUID>/<fileName>, the folder made (for the user alone) and held; else why
    // it cannot be made (also logged). `fileName` must be safe already
    // (DownloadPolicy::safeFileName); one too long for a file system is shortened
    // (FileName::shortened).
    Result<std::filesystem::path, std::string> freshDestination(const std::string& fileName);
    // tmp/<fresh UUID>/, made and held as for freshDestination, for a file named later.
    Result<std::filesystem::path, std::string> freshFolder();

    // Removes every download folder of the temporary directory that no owner holds.
    static void removeStale();

private:
    struct Held {
        std::filesystem::path folder;
        int descriptor;
    };

    std::mutex mutex;
    std::vector<Held> held;
};
