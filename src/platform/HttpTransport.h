#pragma once

#include <condition_variable>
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
};

struct HttpResult {
    // Set when the exchange failed below HTTP (no connection, TLS, a reply cut off).
    std::optional<std::string> error;
    long status = 0;
    // The reply's body; with an error, the part of it that arrived before the failure.
    std::string body;
    // The reply's header fields in the order received, names as sent.
    std::vector<std::pair<std::string, std::string>> headers = {};

    // The value of the first header of that name, in any letter case.
    std::optional<std::string> header(const std::string& name) const;
};

// The shared HTTP client: libcurl's multi interface on one background thread,
// any number of exchanges in flight, no time-out of its own, certificate
// verification always on (VELMORA_CA_BUNDLE adds an authority to the system's).
// Completions run on that background thread.
class HttpTransport final {
public:
    using Completion = std::function<void(HttpResult)>;

    static HttpTransport& shared();
    HttpTransport();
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

    std::mutex mutex;
    std::deque<std::unique_ptr<Exchange>> incoming;
    bool stopping = false;
    void* multi = nullptr;  // CURLM*, kept out of this header
    std::string caBundle;
    std::thread worker;
};
