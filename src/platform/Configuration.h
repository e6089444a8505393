#pragma once

#include <chrono>
#include <string>

// Build-time settings, each overridable by an environment variable of the same
// name (tests and the demo point them at the stand-in service).
class Configuration final {
public:
    static std::string serviceHost();        // VELMORA_SERVICE_HOST
    static std::string probeUrl();           // VELMORA_PROBE_URL
    static std::string caBundle();           // VELMORA_CA_BUNDLE, empty for none
    static std::string serviceCredential();  // VELMORA_SERVICE_CREDENTIAL; never log it
    // VELMORA_RESOURCES_DIR; else share/velmora beside the program's bin/ folder when the
    // program is installed (/usr/bin -> /usr/share/velmora, wherever the tree was unpacked);
    // else the folder the build was configured with.
    static std::string resourcesDirectory();
    static std::string version();

    // How long the HTTP client waits on the network, in milliseconds: for a
    // connection (VELMORA_CONNECT_TIMEOUT_MS, 30 s), for any byte of a transfer that
    // has stalled (VELMORA_STALL_TIMEOUT_MS, 60 s, counted in whole seconds), for
    // the whole connectivity probe (VELMORA_PROBE_TIMEOUT_MS, 10 s), and for any other
    // whole exchange, a service call or a download (VELMORA_REQUEST_TIMEOUT_MS, 120 s).
    static std::chrono::milliseconds connectTimeout();
    static std::chrono::milliseconds stallTimeout();
    static std::chrono::milliseconds probeTimeout();
    static std::chrono::milliseconds requestTimeout();
};
