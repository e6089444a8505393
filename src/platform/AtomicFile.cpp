#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view partSuffix = ".part";

bool writeAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is durable only once the folder holding the name is synced.
void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> AtomicFile::write(const fs::path& file, std::string_view bytes) {
    // A short name of its own: the file's name may already be as long as a name can be.
    std::string pattern =
        (file.parent_path() /
         ("." + std::to_string(std::hash<std::string>{}(file.filename().string())) + ".XXXXXX"))
            .string() +
        std::string(partSuffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), static_cast<int>(partSuffix.size()), O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    // Locked until closed, so that removeStale leaves it alone while it is written.
    ::flock(fd, LOCK_EX);
    std::optional<std::string> failure;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) failure = std::strerror(errno);
    if (::close(fd) != 0 && !failure) failure = std::strerror(errno);
    if (!failure && std::rename(name.data(), file.c_str()) != 0) failure = std::strerror(errno);
    if (failure) {
        ::unlink(name.data());
        return failure;
    }
    syncFolder(file.parent_path());
    return std::nullopt;
}

void AtomicFile::removeStale(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() <= partSuffix.size() || name[0] != '.' || !name.ends_with(partSuffix))
            continue;
        const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A live writer holds its lock; a killed one's lock went with it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry->path().c_str());
        ::close(fd);
    }
}
