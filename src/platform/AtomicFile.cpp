#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

std::string failed(const std::string& step, const fs::path& path) {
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

Result<void, std::string> syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed("cannot open the folder", folder);
    const bool synced = ::fsync(fd) == 0;
    const std::string error = synced ? "" : failed("cannot flush the folder", folder);
    ::close(fd);
    if (!synced) return error;
    return {};
}

// Renames without replacing: renameat2 where the file system has it; elsewhere a hard
// link, which refuses a taken name just as well, then the old name removed.
int renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An open temporary, locked by its writer until it has its final name or is removed.
struct Temporary {
    int fd;
    std::string path;
};

// The lock is taken before anything is written. A clean-up may find the temporary in the
// moment between its creation and the lock, unlocked, and remove it: that one is left
// for a fresh one.
Result<Temporary, std::string> lockedTemporary(const fs::path& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = (folder / AtomicFile::temporaryPrefix).string() + "XXXXXX";
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return failed("cannot create a temporary file in", folder);
        if (::flock(fd, LOCK_EX) != 0) {
            const std::string error = failed("cannot lock", path);
            ::unlink(path.c_str());
            ::close(fd);
            return error;
        }
        struct stat status {};
        if (::fstat(fd, &status) == 0 && status.st_nlink > 0) return Temporary{fd, path};
        ::close(fd);
    }
    return std::string("cannot keep a temporary file in " + folder.string() +
                       ": each was removed as it was made");
}

// Writes `bytes` into a locked temporary in `folder`, flushes it and has `finish` give it
// its final name while it is still locked, then flushes the folder. The temporary is
// removed on any failure before its rename.
template <typename Finish>
auto throughTemporary(const fs::path& folder, std::string_view bytes, mode_t permissions,
                      const Finish& finish) -> decltype(finish(std::string())) {
    auto made = lockedTemporary(folder);
    if (!made) return made.error();
    const Temporary temporary = std::move(made).value();
    std::string error;
    if (::fchmod(temporary.fd, permissions) != 0) {
        error = failed("cannot set the permissions of", temporary.path);
    } else if (!writeAll(temporary.fd, bytes)) {
        error = failed("cannot write", temporary.path);
    } else if (::fsync(temporary.fd) != 0) {
        error = failed("cannot flush", temporary.path);
    }
    auto finished = error.empty() ? finish(temporary.path) : decltype(finish(std::string()))(error);
    if (!finished) {
        ::unlink(temporary.path.c_str());
        ::close(temporary.fd);
        return finished;
    }
    auto synced = syncFolder(folder);
    ::close(temporary.fd);  // which lets the lock go
    if (!synced) return synced.error();
    return finished;
}

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// Whether `file` is free or a regular file, not followed if it is a link.
Result<void, std::string> freeOrRegular(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno == ENOENT) return {};
        return failed("cannot look at", file);
    }
    if (!S_ISREG(status.st_mode)) return file.string() + " is not a regular file";
    return {};
}

}  // namespace

Result<void, std::string> AtomicFile::replace(const fs::path& file, std::string_view bytes,
                                              mode_t permissions) {
    return throughTemporary(folderOf(file), bytes, permissions,
                            [&](const std::string& temporary) -> Result<void, std::string> {
                                if (std::rename(temporary.c_str(), file.c_str()) != 0)
                                    return failed("cannot rename the temporary file to", file);
                                return {};
                            });
}

Result<void, std::string> AtomicFile::replaceRegular(const fs::path& file, std::string_view bytes,
                                                     mode_t permissions) {
    VELMORA_TRY(freeOrRegular(file));
    return throughTemporary(folderOf(file), bytes, permissions,
                            [&](const std::string& temporary) -> Result<void, std::string> {
                                // Again just before the rename: what is there may have
                                // changed while the bytes were written.
                                VELMORA_TRY(freeOrRegular(file));
                                if (std::rename(temporary.c_str(), file.c_str()) != 0)
                                    return failed("cannot rename the temporary file to", file);
                                return {};
                            });
}

Result<fs::path, std::string> AtomicFile::create(const Names& names, std::string_view bytes,
                                                 mode_t permissions) {
    return throughTemporary(
        folderOf(names(1)), bytes, permissions,
        [&](const std::string& temporary) { return moveToFreeName(temporary, names); });
}

Result<fs::path, std::string> AtomicFile::moveToFreeName(const fs::path& file, const Names& names) {
    for (int copy = 1; copy <= maxCopies; ++copy) {
        fs::path name = names(copy);
        if (renameNoReplace(file.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) return failed("cannot rename " + file.string() + " to", name);
    }
    return "cannot rename " + file.string() + ": every name up to " +
           names(maxCopies).filename().string() + " is taken";
}

AtomicFile::Names AtomicFile::copiesOf(const fs::path& name) {
    return [name](int copy) {
        return copy > 1 ? fs::path(name.string() + "-" + std::to_string(copy)) : name;
    };
}

void AtomicFile::removeStale(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != temporaryPrefix.size() + 6 || !name.starts_with(temporaryPrefix))
            continue;
        const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A live writer holds its lock; a killed one's lock went with it. The name must
        // still be the file that was locked, not one a writer made since.
        struct stat locked {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
            ::lstat(entry->path().c_str(), &named) == 0 && sameFile(locked, named)) {
            ::unlink(entry->path().c_str());
        }
        ::close(fd);
    }
}
