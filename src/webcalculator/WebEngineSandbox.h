#pragma once

#include <string>

// Whether the web calculator's browser engine can start in this process. The engine does
// not fail when it is started as root with its sandbox on: it ends the whole process, and
// the window with everything typed into it goes too. The app asks here first and says so
// on the web calculator's screen instead. Reads only the process's user and environment.
class WebEngineSandbox final {
public:
    // What the engine decides it by.
    struct Process {
        bool root = false;
        // QTWEBENGINE_DISABLE_SANDBOX is set (to any value: the engine reads no value).
        bool sandboxDisabled = false;
        // QTWEBENGINE_CHROMIUM_FLAGS, the engine's own command-line switches.
        std::string chromiumFlags;
    };

    static Process current();

    // True when the engine would end the process as it starts: root, with neither the
    // variable nor the engine's "--no-sandbox" switch turning the sandbox off.
    static bool refusesToStart(const Process& process);
};
