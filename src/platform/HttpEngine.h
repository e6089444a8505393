#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/HttpTransport.h"

// What an engine is given as it is made: all it needs of the app, so that the transport
// module links nothing of it.
struct HttpEngineSettings {
    HttpLimits limits;
    // An extra authority file trusted for HTTPS besides the system's; empty for none.
    std::string caBundle;
    // The app's log (Log::write).
    std::function<void(const std::string&)> log;
};

// The exchanges behind HttpTransport: an interface free of libcurl and of Qt, made by the
// transport module (libvelmora_transport.so, which alone links libcurl and its TLS stack,
// see HttpEngineModule). Only HttpTransport calls it. Completions run on the engine's
// own thread.
class HttpEngine {
public:
    using Completion = std::function<void(HttpResult)>;

    virtual ~HttpEngine() = default;

    // Starts an exchange. `cookieLines` are the request's cookies as lines of a Netscape
    // cookie file (HttpCookie::netscapeLine), taken instead of `request.cookies`.
    virtual void send(HttpRequest request, std::vector<std::string> cookieLines,
                      Completion completion) = 0;
    virtual bool isEngineThread() const = 0;
};
