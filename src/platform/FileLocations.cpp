#include "platform/FileLocations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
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

// Closes the descriptor however the walk ends.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

using Refused = FileLocations::Refused;

Refused failure(const fs::path& folder, const std::string& why, bool missing = false) {
    return Refused{folder, "Cannot use folder " + folder.string() + ": " + why, missing};
}

// `descriptor` (an open folder) narrowed to the private mode when it has another.
void narrowFolder(int descriptor, const fs::path& folder) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 ||
        (status.st_mode & 07777) == FileLocations::privateFolderMode)
        return;
    if (::fchmod(descriptor, FileLocations::privateFolderMode) != 0)
        Log::write("Cannot make folder " + folder.string() + " private: " + std::strerror(errno));
}

// The folder `name` in the open folder `parent`, opened without following a link; made
// first when missing and `make`.
Result<Descriptor, Refused> openedBelow(int parent, const std::string& name, bool make,
                                        const fs::path& folder) {
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Descriptor opened(::openat(parent, name.c_str(), flags));
    // Made with the mode at once, never open for a moment; the umask can only narrow it.
    if (opened.fd < 0 && errno == ENOENT && make) {
        if (::mkdirat(parent, name.c_str(), FileLocations::privateFolderMode) != 0 &&
            errno != EEXIST)
            return failure(folder, std::strerror(errno));
        opened = Descriptor(::openat(parent, name.c_str(), flags));
    }
    if (opened.fd >= 0) return opened;
    const int error = errno;
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return failure(folder, "a link stands in its place; no link is followed");
        if (!S_ISDIR(status.st_mode)) return failure(folder, "a file has its name");
    }
    if (error == ENOENT) return failure(folder, "it does not exist", true);
    return failure(folder, std::strerror(error));
}

}  // namespace

namespace {

// The walk of privateFolder, logging only what it changes.
Result<fs::path, Refused> walked(const fs::path& relative, bool make) {
    const fs::path base = FileLocations::home();
    Descriptor folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) return failure(base, std::strerror(errno));
    fs::path reached = base;
    for (const fs::path& part : relative.relative_path()) {
        if (part.empty() || part == "." || part == "..") continue;
        reached /= part;
        auto below = openedBelow(folder.fd, part.string(), make, reached);
        if (!below) return std::move(below).error();
        narrowFolder(below->fd, reached);
        folder = std::move(below).value();
    }
    return reached;
}

}  // namespace

Result<fs::path, Refused> FileLocations::privateFolder(const fs::path& relative, bool make) {
    auto folder = walked(relative, make);
    // A folder not made on purpose is no fault to log.
    if (!folder && !folder.error().missing) Log::write(folder.error().reason);
    return folder;
}

Result<void, Refused> FileLocations::checkFolders(std::initializer_list<fs::path> others) {
    for (const char* folder : {applicationSupportFolder, documentsFolder, temporaryFolder})
        VELMORA_TRY(walked(folder, true));
    for (const fs::path& folder : others) {
        const auto checked = walked(folder, false);
        if (!checked && !checked.error().missing) return checked.error();
    }
    return {};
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
    // The folders above the home are not the app's: they get the usual mode.
    if (!fs::is_directory(home, error) && home.has_parent_path()) {
        fs::create_directories(home.parent_path(), error);
        if (error) {
            Log::write("Cannot create folder " + home.parent_path().string() + ": " +
                       error.message());
        }
        if (::mkdir(home.c_str(), privateFolderMode) != 0 && errno != EEXIST)
            Log::write(failure(home, std::strerror(errno)).reason);
        return home;
    }
    // The home may be a link; the default one is the app's, and narrowed.
    if (!homeNamedByUser()) {
        const Descriptor opened(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (opened.fd >= 0) narrowFolder(opened.fd, home);
    }
    return home;
}

fs::path FileLocations::applicationSupport() {
    return privateFolder(applicationSupportFolder).value_or(home() / applicationSupportFolder);
}

fs::path FileLocations::documents() {
    return privateFolder(documentsFolder).value_or(home() / documentsFolder);
}

fs::path FileLocations::temporary() {
    return privateFolder(temporaryFolder).value_or(home() / temporaryFolder);
}
