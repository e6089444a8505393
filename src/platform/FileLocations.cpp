#include "platform/FileLocations.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// A home the user named, which is theirs to keep as it is.
bool homeNamedByUser() {
    const char* home = std::getenv("VELMORA_HOME");
    return home && *home;
}

fs::path configuredHome() {
    if (homeNamedByUser()) return std::getenv("VELMORA_HOME");
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return fs::path(data) / "velmora";
    }
    const char* user = std::getenv("HOME");
    return fs::path(user && *user ? user : ".") / ".local/share/velmora";
}

// A folder below the home, made or narrowed.
fs::path ensured(const fs::path& folder) {
    FileLocations::makePrivateFolder(folder);
    return folder;
}

}  // namespace

bool FileLocations::makePrivateFolder(const fs::path& folder) {
    // Made with the mode at once, never open for a moment; the umask can only narrow it.
    if (::mkdir(folder.c_str(), privateFolderMode) != 0 && errno != EEXIST) {
        Log::write("Cannot create folder " + folder.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        Log::write("Cannot create folder " + folder.string() + ": " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        Log::write("Cannot create folder " + folder.string() + ": a file has its name");
        return false;
    }
    if ((status.st_mode & 07777) != privateFolderMode &&
        ::chmod(folder.c_str(), privateFolderMode) != 0) {
        Log::write("Cannot make folder " + folder.string() + " private: " + std::strerror(errno));
    }
    return true;
}

void FileLocations::narrowFile(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & 07777) != privateFileMode) {
        ::fchmod(descriptor, privateFileMode);
    }
}

fs::path FileLocations::home() {
    const fs::path home = configuredHome();
    std::error_code error;
    if (fs::is_directory(home, error)) {
        if (!homeNamedByUser()) makePrivateFolder(home);
        return home;
    }
    // The folders above the home are not the app's: they get the usual mode.
    if (home.has_parent_path()) fs::create_directories(home.parent_path(), error);
    if (error) {
        Log::write("Cannot create folder " + home.parent_path().string() + ": " + error.message());
    }
    makePrivateFolder(home);
    return home;
}

fs::path FileLocations::applicationSupport() {
    return ensured(ensured(home() / "Library") / "Application Support");
}

fs::path FileLocations::documents() {
    return ensured(home() / "Documents");
}

fs::path FileLocations::temporary() {
    return ensured(home() / "tmp");
}
