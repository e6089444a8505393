#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HttpCookie.h"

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
    // A limit on the whole exchange (the connectivity probe has one); none by default.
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

struct HttpResult {
    // Set when the exchange failed below HTTP (no connection, TLS, a reply cut off,
    // time-outs and a body over the limit).
    std::optional<std::string> error;
    long status = 0;
    // The reply's body; with an error, the part of it that arrived before the failure
    // (nothing of a body over the limit).
    std::string body;
    // The reply's header fields in the order received, names as sent.
    std::vector<std::pair<std::string, std::string>> headers = {};

    // The value of the first header of that name, in any letter case.
    std::optional<std::string> header(const std::string& name) const;
};

// The shared HTTP client: libcurl's multi interface on one background thread,
// any number of exchanges in flight, each within its HttpLimits, certificate
// verification always on (VELMORA_CA_BUNDLE adds an authority to the system's).
// Completions run on that background thread.
class HttpTransport final {
public:
    using Completion = std::function<void(HttpResult)>;

    static HttpTransport& shared();
    explicit HttpTransport(HttpLimits limits = HttpLimits::fromConfiguration());
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void send(HttpRequest request, Completion completion);
    bool isTransportThread() const { return std::this_thread::get_id() == worker.get_id(); }

    // Whether a text is a URL this client sends: it must parse, and hold only
    // characters a URL may carry unescaped (a space, for one, makes it invalid).
    static bool isValidUrl(const std::string& text);

private:
    struct Exchange;
    void run();
    static size_t collect(char* data, size_t size, size_t count, void* exchange);

    std::mutex mutex;
    std::deque<std::unique_ptr<Exchange>> incoming;
    bool stopping = false;
    void* multi = nullptr;        // CURLM*, kept out of this header
    void* authorities = nullptr;  // X509_STORE*, the trusted authorities; transport thread
    void* share = nullptr;        // CURLSH*, the TLS sessions
    HttpLimits limits;
    std::thread worker;
};
