#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string failed(const std::string& step, const std::filesystem::path& path) {
    return step + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

Result<void, std::string> syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed("cannot open the folder", folder);
    const bool synced = ::fsync(fd) == 0;
    const std::string error = synced ? "" : failed("cannot flush the folder", folder);
    ::close(fd);
    if (!synced) return error;
    return {};
}

}  // namespace

Result<void, std::string> AtomicFile::replace(const std::filesystem::path& file,
                                              std::string_view bytes, mode_t permissions) {
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::string temporary = (folder / temporaryPrefix).string() + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failed("cannot create a temporary file in", folder);

    // Locked until closed, so that removeStale leaves it alone while it is written.
    ::flock(fd, LOCK_EX);
    std::string error;
    if (::fchmod(fd, permissions) != 0) {
        error = failed("cannot set the permissions of", temporary);
    } else if (!writeAll(fd, bytes)) {
        error = failed("cannot write", temporary);
    } else if (::fsync(fd) != 0) {
        error = failed("cannot flush", temporary);
    }
    if (::close(fd) != 0 && error.empty()) error = failed("cannot close", temporary);
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = failed("cannot rename the temporary file to", file);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}

void AtomicFile::removeStale(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != temporaryPrefix.size() + 6 || !name.starts_with(temporaryPrefix))
            continue;
        const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A live writer holds its lock; a killed one's lock went with it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry->path().c_str());
        ::close(fd);
    }
}
