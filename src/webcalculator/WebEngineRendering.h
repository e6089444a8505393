#pragma once

#include <string>

// How the web calculator's engine draws its pages. The app shares no OpenGL context with the
// engine: asked for before the application is made, Qt would make that context as the app
// starts and so load the whole OpenGL stack (the GLX driver, LLVM) at every start, for a
// screen that few starts open. Without it the engine composites its pages in software, its
// GPU process off from its first start. Reads and sets only the process's environment.
class WebEngineRendering final {
public:
    // `chromiumFlags`, the engine's own switches (QTWEBENGINE_CHROMIUM_FLAGS), with
    // "--disable-gpu" added unless they hold it already.
    static std::string softwareFlags(const std::string& chromiumFlags);

    // Sets QTWEBENGINE_CHROMIUM_FLAGS so; before the engine's first start, later calls change
    // nothing the engine reads.
    static void useSoftware();
};
