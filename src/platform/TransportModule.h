#pragma once

#include <memory>
#include <string>

class HttpEngine;
struct HttpEngineSettings;

// The HTTP client's engine (HttpEngine over libcurl and its TLS stack, some 25 libraries)
// lives in a module of its own, libvelmora_transport.so, so that the app loads none of
// those libraries before its first frame. HttpTransport asks for its engine here at its
// first exchange, on a thread of its own; the module is then loaded from the app's own
// module folder (ModuleLibrary) and, as it loads, provides its factory. A program that
// links the module directly (the command-line tool, the tests) has the factory from the
// start.
//
// Any thread.
class TransportModule final {
public:
    using Factory = std::unique_ptr<HttpEngine> (*)(const HttpEngineSettings& settings);

    // Called by the module as it is loaded.
    static void provide(Factory factory);

    // Loads the module unless its factory is here already; false, logged, when it cannot
    // be loaded or provides nothing. A failed load is not retried. While loads are held it
    // waits for their release first.
    static bool load();

    // The app holds loads from its start until its first frame is up, so that a start that
    // sends at once (signed in, the catalogue download's probe) neither loads the module's
    // libraries before that frame nor has them compete with it for the processor. Only
    // HttpTransport's own thread waits on a hold, never the main thread, which releases it.
    static void holdLoads();
    static void releaseLoads();

    // A new engine, the module loaded first; nothing when it cannot be loaded.
    static std::unique_ptr<HttpEngine> makeEngine(const HttpEngineSettings& settings);
    // Waits until no engine is being made. A program calls it before it ends: an engine
    // half made as the exit handlers run would start its TLS stack while that stack's
    // clean-up at exit tears it down.
    static void waitForEnginesBeingMade();

    // The module's file: the module folder beside the executable's folder.
    static std::string location();
};
