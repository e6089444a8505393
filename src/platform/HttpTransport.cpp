#include "platform/HttpTransport.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/Configuration.h"
#include "platform/HttpEngine.h"
#include "platform/HttpEngineModule.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"

namespace {

std::mutex holdMutex;
std::condition_variable released;
bool held = false;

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

bool allowedInUrl(unsigned char c) {
    if (std::isalnum(c)) return true;
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string::npos;
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A host name of letters, digits, '-', '.', '_' and '~', or an IPv6 address in brackets,
// then an optional port up to 65535.
bool validHostAndPort(std::string_view authority) {
    std::string_view afterHost;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        const std::string address(authority.substr(1, close - 1));
        in6_addr parsed;
        if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1) return false;
        afterHost = authority.substr(close + 1);
    } else {
        const auto host = authority.substr(0, authority.find(':'));
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
            }))
            return false;
        afterHost = authority.substr(host.size());
    }
    if (afterHost.empty()) return true;
    const auto port = afterHost.substr(1);
    return afterHost.front() == ':' && !port.empty() && port.size() <= 5 && allDigits(port) &&
           std::stoul(std::string(port)) <= 65535;
}

}  // namespace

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
    : HttpTransport(limits, [](const HttpEngineSettings& settings) -> std::unique_ptr<HttpEngine> {
          auto* module = ModuleLibrary::load<HttpEngineModule>();
          return module ? module->makeEngine(settings) : nullptr;
      }) {}

void HttpTransport::holdEngines() {
    const std::lock_guard lock(holdMutex);
    held = true;
}

void HttpTransport::releaseEngines() {
    {
        const std::lock_guard lock(holdMutex);
        held = false;
    }
    released.notify_all();
}

void HttpTransport::waitForEnginesBeingMade() {
    std::unique_lock lock(makingMutex);
    made.wait(lock, [] { return beingMade == 0; });
}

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

void HttpTransport::joinEngineMaker() {
    std::thread maker;
    {
        std::unique_lock lock(mutex);
        // An engine made but not yet handed over is waited for (waitForEnginesBeingMade
        // returns in between); with an engine the thread has nothing left to do but end.
        handedOver.wait(lock, [this] { return !handingOver; });
        if (!engine || !worker.joinable()) return;
        maker = std::move(worker);
    }
    maker.join();
}

bool HttpTransport::isTransportThread() const {
    std::lock_guard lock(mutex);
    return engine ? engine->isEngineThread() : std::this_thread::get_id() == worker.get_id();
}

// A strict subset of what libcurl's URL parser takes, so that a URL found valid here
// is one the engine can send: a scheme of http or https (in any letter case), "//", an
// authority with an optional user part, then anything.
bool HttpTransport::isValidUrl(const std::string& text) {
    if (!std::all_of(text.begin(), text.end(), allowedInUrl)) return false;
    const std::string_view url(text);
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string scheme(url.substr(0, schemeEnd));
    if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0)
        return false;
    const auto rest = url.substr(schemeEnd + 3);
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.find('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return validHostAndPort(authority);
}

void HttpTransport::send(HttpRequest request, Completion completion) {
    // Read at each send, like the probe's limit, so that a test may set it for one call.
    if (!request.timeout) request.timeout = Configuration::requestTimeout();
    std::lock_guard lock(mutex);
    // Handed on under the lock, so that an exchange sent now cannot overtake one still
    // waiting for the engine.
    if (engine) return forward({std::move(request), std::move(completion)});
    pending.push_back({std::move(request), std::move(completion)});
    if (!worker.joinable()) {
        handingOver = true;
        worker = std::thread([this] { run(); });
    } else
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
        {
            std::unique_lock hold(holdMutex);
            released.wait(hold, [] { return !held; });
        }
        engineMade = loader ? loader(settings) : nullptr;
    }
    std::unique_lock lock(mutex);
    handingOver = false;
    handedOver.notify_all();
    if (engineMade) {
        engine = std::move(engineMade);
        for (auto& exchange : pending)
            forward(std::move(exchange));
        pending.clear();
        return;
    }
    const std::string error = "No HTTP engine: the transport module cannot be loaded";
    Log::write("HttpTransport: " + error);
    // Until the front goes, each exchange fails once, as it comes.
    while (true) {
        arrived.wait(lock, [&] { return stopping || !pending.empty(); });
        if (pending.empty()) return;
        auto failed = std::move(pending);
        pending.clear();
        lock.unlock();
        for (auto& exchange : failed) {
            exchange.completion(HttpError{error});
        }
        lock.lock();
    }
}
