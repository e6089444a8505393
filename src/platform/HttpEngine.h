#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/HttpTransport.h"

// What an engine is given as it is made.
struct HttpEngineSettings {
    HttpLimits limits;
    // An extra authority file trusted for HTTPS besides the system's; empty for none.
    std::string caBundle;
    // The app's log (Log::write).
    std::function<void(const std::string&)> log;
};

// The exchanges behind HttpTransport (CurlHttpEngine, or a test's own), so that the front
// and its callers see nothing of libcurl. Only HttpTransport calls it. Completions run on
// the engine's own thread.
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
