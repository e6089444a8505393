#pragma once

#include <memory>

#include "platform/HttpEngine.h"

// What the transport module, libvelmora_transport.so, offers the app: its HTTP engine
// (CurlHttpEngine, over libcurl and its TLS stack, some 25 libraries), so that the app loads
// none of those libraries before its first frame. HttpTransport loads it with
// ModuleLibrary::load<HttpEngineModule>() at its first exchange, on a thread of its own;
// the module's object implements it. The command-line tool, the tests and the benchmarks
// link the module directly.
//
// Any thread.
class HttpEngineModule {
public:
    static constexpr const char* moduleFile = "libvelmora_transport.so";
    static constexpr const char* entryPoint = "velmora_transport_module";

    // A new engine over `settings`, all it needs of the app.
    virtual std::unique_ptr<HttpEngine> makeEngine(const HttpEngineSettings& settings) = 0;

protected:
    ~HttpEngineModule() = default;
};
