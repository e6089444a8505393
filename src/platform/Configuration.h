#pragma once

#include <string>

// Build-time settings, each overridable by an environment variable of the same
// name (tests and the demo point them at the stand-in service).
class Configuration final {
public:
    static std::string serviceHost();         // VELMORA_SERVICE_HOST
    static std::string probeUrl();            // VELMORA_PROBE_URL
    static std::string caBundle();            // VELMORA_CA_BUNDLE, empty for none
    static std::string serviceCredential();   // VELMORA_SERVICE_CREDENTIAL; never log it
    static std::string resourcesDirectory();  // VELMORA_RESOURCES_DIR
    static std::string version();
};
