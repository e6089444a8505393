#include "webcalculator/DownloadFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <system_error>

#include "platform/FileLocations.h"
#include "platform/FileName.h"
#include "platform/Log.h"
#include "platform/UUID.h"

namespace fs = std::filesystem;

namespace {

bool isDownloadFolderName(const std::string& name) {
    static const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    return std::regex_match(name, uuid);
}

int openFolder(const fs::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// Whether `descriptor` is still the folder at `folder`: a clean-up that took it away
// between its making and its locking leaves the descriptor on a removed folder.
bool stillThere(int descriptor, const fs::path& folder) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(folder.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void removeFolder(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) Log::write("Cannot remove folder " + folder.string() + ": " + error.message());
}

}  // namespace

DownloadFolders::~DownloadFolders() {
    for (const Held& entry : held) {
        removeFolder(entry.folder);
        ::close(entry.descriptor);
    }
}

Result<fs::path, std::string> DownloadFolders::freshDestination(const std::string& fileName) {
    VELMORA_TRY(folder, freshFolder());
    // A page may suggest a name longer than a file system takes; shortened as report names
    // are, it keeps its extension.
    return folder / FileName::shortened(fileName);
}

Result<fs::path, std::string> DownloadFolders::freshFolder() {
    // Never through a link in the temporary folder's place (logged there).
    const auto checked = FileLocations::privateFolder(FileLocations::temporaryFolder);
    if (!checked) return checked.error().reason;
    const fs::path& temporary = *checked;
    // Only a clean-up racing the making can make an attempt fail; a few always suffice.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const fs::path folder = temporary / UUID::uuidString();
        if (::mkdir(folder.c_str(), 0700) != 0) {
            const std::string error =
                "Cannot create folder " + folder.string() + ": " + std::strerror(errno);
            Log::write(error);
            return error;
        }
        const int descriptor = openFolder(folder);
        if (descriptor < 0) continue;
        if (::flock(descriptor, LOCK_SH) == 0 && stillThere(descriptor, folder)) {
            std::lock_guard lock(mutex);
            held.push_back({folder, descriptor});
            return folder;
        }
        ::close(descriptor);
    }
    const std::string error = "Cannot keep a download folder in " + temporary.string();
    Log::write(error);
    return error;
}

void DownloadFolders::removeStale() {
    // Nothing is removed through a link in the temporary folder's place (logged there).
    const auto temporary = FileLocations::privateFolder(FileLocations::temporaryFolder);
    if (!temporary) return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(*temporary, error)) {
        if (!isDownloadFolderName(entry.path().filename().string())) continue;
        const int descriptor = openFolder(entry.path());
        if (descriptor < 0) continue;
        // Held by an owner, in this process or another, it is not stale.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) removeFolder(entry.path());
        ::close(descriptor);
    }
    if (error) Log::write("Cannot list " + temporary->string() + ": " + error.message());
}
