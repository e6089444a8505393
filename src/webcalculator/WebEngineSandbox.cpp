#include "webcalculator/WebEngineSandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string_view>

WebEngineSandbox::Process WebEngineSandbox::current() {
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    return {geteuid() == 0, std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr,
            flags ? flags : ""};
}

bool WebEngineSandbox::refusesToStart(const Process& process) {
    if (!process.root || process.sandboxDisabled) return false;
    // The engine takes a switch with one dash or two, with or without a value.
    std::istringstream flags(process.chromiumFlags);
    std::string flag;
    while (flags >> flag) {
        if (!flag.starts_with('-')) continue;
        const std::string_view name = std::string_view(flag).substr(flag.starts_with("--") ? 2 : 1);
        if (name == "no-sandbox" || name.starts_with("no-sandbox=")) return false;
    }
    return true;
}
