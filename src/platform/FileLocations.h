#pragma once

#include <filesystem>

// The application's folders, laid out like a phone app's sandbox under its home
// folder: VELMORA_HOME, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
// Each accessor creates its folder when missing; the home is read at every call,
// so a test may point VELMORA_HOME elsewhere before first use.
class FileLocations final {
public:
    static std::filesystem::path home();
    static std::filesystem::path applicationSupport();  // Library/Application Support
    static std::filesystem::path documents();           // Documents
    static std::filesystem::path temporary();           // tmp
};
