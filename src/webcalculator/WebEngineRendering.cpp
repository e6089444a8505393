#include "webcalculator/WebEngineRendering.h"

#include <stdlib.h>

#include <cstdlib>
#include <sstream>

std::string WebEngineRendering::softwareFlags(const std::string& chromiumFlags) {
    std::istringstream flags(chromiumFlags);
    for (std::string flag; flags >> flag;) {
        if (flag == "--disable-gpu" || flag == "-disable-gpu") return chromiumFlags;
    }
    return chromiumFlags.empty() ? "--disable-gpu" : chromiumFlags + " --disable-gpu";
}

void WebEngineRendering::useSoftware() {
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", softwareFlags(flags ? flags : "").c_str(), 1);
}
