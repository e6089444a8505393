#include "platform/FileLocations.h"

#include <cstdlib>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

fs::path ensured(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Log::write("Cannot create folder " + folder.string() + ": " + error.message());
    return folder;
}

}  // namespace

fs::path FileLocations::home() {
    if (const char* home = std::getenv("VELMORA_HOME"); home && *home) return ensured(home);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return ensured(fs::path(data) / "velmora");
    }
    const char* user = std::getenv("HOME");
    return ensured(fs::path(user && *user ? user : ".") / ".local/share/velmora");
}

fs::path FileLocations::applicationSupport() {
    return ensured(home() / "Library" / "Application Support");
}

fs::path FileLocations::documents() {
    return ensured(home() / "Documents");
}

fs::path FileLocations::temporary() {
    return ensured(home() / "tmp");
}
