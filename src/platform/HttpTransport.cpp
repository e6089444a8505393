#include "platform/HttpTransport.h"

#include <curl/curl.h>
#include <strings.h>

#include "platform/Configuration.h"
#include "platform/CurlHttpEngine.h"
#include "platform/HttpEngine.h"
#include "platform/Log.h"

namespace {

std::mutex makingMutex;
std::condition_variable made;
int beingMade = 0;

// Counts an engine as being made for its scope, however that scope ends.
struct Making {
    Making() {
        const std::lock_guard lock(makingMutex);
        ++beingMade;
    }
    ~Making() {
        {
            const std::lock_guard lock(makingMutex);
            --beingMade;
        }
        made.notify_all();
    }
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;
};

}  // namespace

std::optional<std::string> HttpResult::header(const std::string& name) const {
    for (const auto& [field, value] : headers) {
        if (strcasecmp(field.c_str(), name.c_str()) == 0) return value;
    }
    return std::nullopt;
}

HttpLimits HttpLimits::fromConfiguration() {
    HttpLimits limits;
    limits.connect = Configuration::connectTimeout();
    limits.stall = Configuration::stallTimeout();
    return limits;
}

HttpTransport& HttpTransport::shared() {
    static HttpTransport transport;
    return transport;
}

HttpTransport::HttpTransport(HttpLimits limits)
    : HttpTransport(limits, [](const HttpEngineSettings& settings) {
          return std::make_unique<CurlHttpEngine>(settings);
      }) {}

HttpTransport::HttpTransport(HttpLimits limits, EngineLoader loader)
    : limits(limits), loader(std::move(loader)) {}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    arrived.notify_all();
    if (worker.joinable()) worker.join();
}

bool HttpTransport::isTransportThread() const {
    std::lock_guard lock(mutex);
    return engine ? engine->isEngineThread() : std::this_thread::get_id() == worker.get_id();
}

bool HttpTransport::isValidUrl(const std::string& text) {
    CURLU* url = curl_url();
    bool valid = curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    valid = valid && curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0) &&
            curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && *host != '\0';
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return valid;
}

void HttpTransport::waitForEnginesBeingMade() {
    std::unique_lock lock(makingMutex);
    made.wait(lock, [] { return beingMade == 0; });
}

void HttpTransport::send(HttpRequest request, Completion completion) {
    // Read at each send, like the probe's limit, so that a test may set it for one call.
    if (!request.timeout) request.timeout = Configuration::requestTimeout();
    std::lock_guard lock(mutex);
    // Handed on under the lock, so that an exchange sent now cannot overtake one still
    // waiting for the engine.
    if (engine) return forward({std::move(request), std::move(completion)});
    pending.push_back({std::move(request), std::move(completion)});
    if (!worker.joinable())
        worker = std::thread([this] { run(); });
    else
        arrived.notify_all();
}

void HttpTransport::forward(Pending exchange) {
    std::vector<std::string> cookieLines;
    for (const auto& cookie : exchange.request.cookies) {
        if (auto line = cookie.netscapeLine()) cookieLines.push_back(std::move(*line));
    }
    exchange.request.cookies.clear();
    engine->send(std::move(exchange.request), std::move(cookieLines),
                 std::move(exchange.completion));
}

void HttpTransport::run() {
    const HttpEngineSettings settings{limits, Configuration::caBundle(),
                                      [](const std::string& line) { Log::write(line); }};
    std::unique_ptr<HttpEngine> engineMade;
    {
        const Making making;
        engineMade = loader ? loader(settings) : nullptr;
    }
    std::unique_lock lock(mutex);
    if (engineMade) {
        engine = std::move(engineMade);
        for (auto& exchange : pending)
            forward(std::move(exchange));
        pending.clear();
        return;
    }
    const std::string error = "No HTTP engine could be made";
    Log::write("HttpTransport: " + error);
    // Until the front goes, each exchange fails once, as it comes.
    while (true) {
        arrived.wait(lock, [&] { return stopping || !pending.empty(); });
        if (pending.empty()) return;
        auto failed = std::move(pending);
        pending.clear();
        lock.unlock();
        for (auto& exchange : failed) {
            HttpResult result;
            result.error = error;
            exchange.completion(std::move(result));
        }
        lock.lock();
    }
}
