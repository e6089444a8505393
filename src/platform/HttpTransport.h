#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HttpCookie.h"
#include "platform/HttpError.h"
#include "platform/HttpResponse.h"
#include "platform/Result.h"

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    // How many redirects are followed (none by default). A redirect never leads from
    // https to http.
    int maxRedirects = 0;
    // Put into the exchange's own cookie engine, which sends those that match the URL.
    std::vector<HttpCookie> cookies = {};
    // A limit on the whole exchange; none: the client's own limit for every exchange
    // (Configuration::requestTimeout), so that a server sending a byte now and then, never
    // stalling, cannot keep a call busy for good.
    std::optional<std::chrono::milliseconds> timeout = std::nullopt;
};

// What the client allows an exchange before it fails as a transport error.
struct HttpLimits {
    std::chrono::milliseconds connect{30000};
    // Receiving nothing for this long ends a transfer; counted in whole seconds.
    std::chrono::milliseconds stall{60000};
    // A reply body larger than this once decompressed ends the exchange.
    std::size_t maxBody = 64 * 1024 * 1024;
    // The environment's settings (Configuration), else the defaults above.
    static HttpLimits fromConfiguration();
};

// The outcome of one exchange: the server's answer, whatever its status, or why there is
// none.
using HttpResult = Result<HttpResponse, HttpError>;

class HttpEngine;
struct HttpEngineSettings;

// The shared HTTP client: any number of exchanges in flight, each within its HttpLimits,
// certificate verification always on (VELMORA_CA_BUNDLE adds an authority to the
// system's). Completions run on a background thread of the client's.
//
// This is the front; the exchanges run in an HttpEngine (libcurl's multi interface on one
// background thread, in the transport module, see HttpEngineModule). Nothing of the module
// is loaded until the first send: that send starts a thread of the front's own, which
// makes the engine (loading the module) and hands it what was sent meanwhile, in order, so
// that no caller, the main thread least, waits for the load (the app also has the load
// wait for its first frame, holdEngines). The engine is given all it needs
// of the app (HttpEngineSettings), so that the module links none of it. An engine that
// cannot be made is logged once, and every exchange then completes once with a transport
// error, on that thread. Each exchange completes once, unless the client ends before it.
class HttpTransport final {
public:
    using Completion = std::function<void(HttpResult)>;
    // Makes the engine on the front's thread; nothing when there is none.
    using EngineLoader = std::function<std::unique_ptr<HttpEngine>(const HttpEngineSettings&)>;

    static HttpTransport& shared();
    // The engine of the transport module.
    explicit HttpTransport(HttpLimits limits = HttpLimits::fromConfiguration());
    HttpTransport(HttpLimits limits, EngineLoader loader);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void send(HttpRequest request, Completion completion);
    // Whether the caller runs on the thread that runs completions.
    bool isTransportThread() const;

    // Whether a text is a URL this client sends: an http or https URL with a host, holding
    // only characters a URL may carry unescaped (a space, for one, makes it invalid).
    // Checked here, without the engine, so that no check loads the transport module.
    static bool isValidUrl(const std::string& text);

    // The app holds the making of engines from its start until its first frame is up, so
    // that a start that sends at once (signed in, the catalogue download's probe) neither
    // loads the transport module's libraries before that frame nor has them compete with
    // it for the processor. Only a front's own thread waits on a hold, never the main
    // thread, which releases it.
    static void holdEngines();
    static void releaseEngines();
    // Waits until no front is making its engine. A program calls it before it ends: an
    // engine half made as the exit handlers run would start its TLS stack while that
    // stack's clean-up at exit tears it down.
    static void waitForEnginesBeingMade();
    // Joins the thread that made this front's engine, once it has made it and handed it
    // over. A program calls it after waitForEnginesBeingMade: that thread started the TLS
    // library, whose thread state it frees as it ends, and it must have ended before the exit
    // handlers free that state too. Without an engine (none made, or the module missing) it
    // does nothing.
    void joinEngineMaker();

private:
    struct Pending {
        HttpRequest request;
        Completion completion;
    };
    void run();
    void forward(Pending exchange);

    const HttpLimits limits;
    const EngineLoader loader;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    // What was sent before the engine was made, or with no engine.
    std::deque<Pending> pending;
    std::unique_ptr<HttpEngine> engine;
    bool stopping = false;
    // Makes the engine; without one, fails what is sent.
    std::thread worker;
    // From the worker's start until it has handed an engine over or found there is none; an
    // engine made is counted out of waitForEnginesBeingMade just before it is handed over.
    bool handingOver = false;
    std::condition_variable handedOver;
};
