#include "platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string tooLarge(std::size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

Result<std::string, std::string> BoundedFile::read(const std::filesystem::path& file,
                                                   std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const Descriptor opened{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (opened.fd < 0) return Failure{std::string("cannot be opened: ") + std::strerror(errno)};
    struct stat status {};
    if (::fstat(opened.fd, &status) != 0)
        return Failure{std::string("cannot be read: ") + std::strerror(errno)};
    if (!S_ISREG(status.st_mode)) return Failure{std::string("not a regular file")};
    if (status.st_size < 0 || std::size_t(status.st_size) > maxBytes)
        return Failure{tooLarge(maxBytes)};
    std::string bytes(std::size_t(status.st_size), '\0');
    std::size_t filled = 0;
    // The file may grow while it is read: never past the bound, and one byte more tells
    // that it went past it.
    while (true) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return Failure{tooLarge(maxBytes)};
            bytes.resize(std::min(filled + 64 * 1024, maxBytes + 1));
        }
        const ssize_t got = ::read(opened.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure{std::string("cannot be read: ") + std::strerror(errno)};
        if (got == 0) break;
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    return bytes;
}
