#include "platform/transport/CurlHttpEngine.h"

#include <openssl/crypto.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/HttpEngineModule.h"

struct CurlHttpEngine::Exchange {
    HttpRequest request;
    std::vector<std::string> cookieLines;
    Completion completion;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::vector<std::pair<std::string, std::string>> replyHeaders;
    std::size_t maxBody = 0;
    bool overLimit = false;
    bool retried = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Exchange() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

// A server may close a kept-alive connection just as the next exchange is sent on it (the
// stand-in after 5 idle seconds, most servers after some such time). When a reused
// connection failed before any reply came, the exchange is sent once more on a new one:
// a request that could not be sent whole never reached the server, whatever its method; a
// request that was sent but got no reply may have, so only one that may be repeated
// without harm (GET, HEAD) is sent again then. Any other failure stands.
bool diedOnAReusedConnection(CURL* easy, CURLcode code, const HttpRequest& request) {
    const bool repeatable = request.method == "GET" || request.method == "HEAD";
    if (code != CURLE_SEND_ERROR &&
        !(repeatable && (code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)))
        return false;
    long connects = 0;
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    curl_off_t received = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    return connects == 0 && received == 0;
}

// One header line of the reply. A status line starts the headers afresh, so that only
// the last reply's fields are kept (an interim "100 Continue" has its own).
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
    auto& headers = *static_cast<std::vector<std::pair<std::string, std::string>>*>(target);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
        const auto start = line.find_first_not_of(" \t", colon + 1);
        headers.emplace_back(line.substr(0, colon),
                             start == std::string::npos ? std::string() : line.substr(start));
    }
    return size * count;
}

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The module's one object (HttpEngineModule::entryPoint).
class CurlEngines final : public HttpEngineModule {
public:
    std::unique_ptr<HttpEngine> makeEngine(const HttpEngineSettings& settings) override {
        return std::make_unique<CurlHttpEngine>(settings);
    }
};

}  // namespace

extern "C" HttpEngineModule* velmora_transport_module() {
    static CurlEngines engines;
    return &engines;
}

// The trusted authorities, read once for every connection rather than by each handshake:
// the system's (libcurl's own default bundle and folder) and the settings' extra file's. Of
// that file only its certificates count; a file that cannot be read is logged and the
// system's are trusted alone.
X509_STORE* CurlHttpEngine::trustedAuthorities() const {
    X509_STORE* store = X509_STORE_new();
    const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
    if (version->cainfo) X509_STORE_load_file(store, version->cainfo);
    if (version->capath) X509_STORE_load_path(store, version->capath);
    const std::string& extra = settings.caBundle;
    if (extra.empty()) return store;
    const std::string added = readAll(extra);
    if (added.empty()) {
        settings.log("HttpTransport: cannot read certificate authority file " + extra);
        return store;
    }
    BIO* text = BIO_new_mem_buf(added.data(), static_cast<int>(added.size()));
    if (STACK_OF(X509_INFO)* entries = PEM_X509_INFO_read_bio(text, nullptr, nullptr, nullptr)) {
        for (int i = 0; i < sk_X509_INFO_num(entries); ++i) {
            if (X509* certificate = sk_X509_INFO_value(entries, i)->x509)
                X509_STORE_add_cert(store, certificate);
        }
        sk_X509_INFO_pop_free(entries, X509_INFO_free);
    }
    BIO_free(text);
    return store;
}

// Gives a connection's TLS context the trusted authorities, read by the first TLS
// connection: on the engine's thread, and never when only plain http is used.
CURLcode CurlHttpEngine::useAuthorities(CURL*, void* context, void* target) {
    auto& engine = *static_cast<CurlHttpEngine*>(target);
    if (!engine.authorities) engine.authorities = engine.trustedAuthorities();
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(context), engine.authorities);
    return CURLE_OK;
}

// Takes what arrived (after decompression) unless the body would grow past its
// limit; returning short makes libcurl abort the exchange.
size_t CurlHttpEngine::collect(char* data, size_t size, size_t count, void* target) {
    auto& exchange = *static_cast<Exchange*>(target);
    if (exchange.body.size() + size * count > exchange.maxBody) {
        exchange.overLimit = true;
        return 0;
    }
    exchange.body.append(data, size * count);
    return size * count;
}

namespace {

// The engines alive now. The process-wide transport's engine is made after the transport
// itself, so the transport's destructor at exit would run after OpenSSL's clean-up at exit
// and free connections into a torn-down library; engines still alive at exit are closed
// before that clean-up instead.
// Never destroyed: an engine may end after the module's statics are gone.
std::mutex& liveMutex = *new std::mutex;
std::set<CurlHttpEngine*>& live = *new std::set<CurlHttpEngine*>;

void closeLiveEngines() {
    std::lock_guard lock(liveMutex);
    for (auto* engine : live)
        engine->close();
}

}  // namespace

CurlHttpEngine::CurlHttpEngine(HttpEngineSettings settings) : settings(std::move(settings)) {
    static const bool initialised = [] {
        // OpenSSL registers its clean-up at exit as it starts; ours is registered after it,
        // so it runs first.
        OPENSSL_init_ssl(0, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit(closeLiveEngines);
        return true;
    }();
    (void)initialised;
    multi = curl_multi_init();
    // TLS sessions are resumed across exchanges (the multi handle already keeps the
    // connections).
    share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    worker = std::thread([this] { run(); });
    std::lock_guard lock(liveMutex);
    live.insert(this);
}

CurlHttpEngine::~CurlHttpEngine() {
    {
        std::lock_guard lock(liveMutex);
        live.erase(this);
    }
    close();
}

void CurlHttpEngine::close() {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    curl_multi_cleanup(multi);
    curl_share_cleanup(share);
    X509_STORE_free(authorities);
}

void CurlHttpEngine::send(HttpRequest request, std::vector<std::string> cookieLines,
                          Completion completion) {
    auto exchange = std::make_unique<Exchange>();
    exchange->request = std::move(request);
    exchange->cookieLines = std::move(cookieLines);
    exchange->completion = std::move(completion);
    {
        std::lock_guard lock(mutex);
        incoming.push_back(std::move(exchange));
    }
    curl_multi_wakeup(multi);
}

void CurlHttpEngine::start(Exchange& exchange) {
    CURL* easy = curl_easy_init();
    exchange.easy = easy;
    const HttpRequest& request = exchange.request;
    const HttpLimits& limits = settings.limits;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // What HttpTransport::isValidUrl takes, and nothing else.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.body) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
    }
    for (const auto& [name, value] : request.headers) {
        exchange.headers = curl_slist_append(exchange.headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange.headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    exchange.maxBody = limits.maxBody;
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange.replyHeaders);
    for (const auto& line : exchange.cookieLines)
        curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange.errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A server that stops answering ends the exchange as a transport error instead of
    // keeping its caller waiting for good.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(
        easy, CURLOPT_LOW_SPEED_TIME,
        std::max(1L, static_cast<long>(
                         std::chrono::duration_cast<std::chrono::seconds>(limits.stall).count())));
    if (request.timeout) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
    }
    // gzip only: brotli at its default quality costs a server seconds on a large
    // catalogue, for little gain over gzip.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    if (request.maxRedirects > 0) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
        const bool secure = strncasecmp(request.url.c_str(), "https:", 6) == 0;
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    }
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Verified against authorities read once, not a file read per handshake.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, useAuthorities);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_multi_add_handle(multi, easy);
}

void CurlHttpEngine::run() {
    std::map<CURL*, std::unique_ptr<Exchange>> active;
    while (true) {
        std::deque<std::unique_ptr<Exchange>> started;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            started.swap(incoming);
        }
        for (auto& exchange : started) {
            start(*exchange);
            active.emplace(exchange->easy, std::move(exchange));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, easy);
            if (Exchange& sent = *active.at(easy);
                !sent.retried && diedOnAReusedConnection(easy, code, sent.request)) {
                sent.retried = true;
                sent.body.clear();
                sent.replyHeaders.clear();
                sent.errorText[0] = '\0';
                curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
                curl_multi_add_handle(multi, easy);
                continue;
            }
            auto node = active.extract(easy);
            Exchange& exchange = *node.mapped();
            HttpResponse received;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &received.status);
            received.body = std::move(exchange.body);
            received.headers = std::move(exchange.replyHeaders);
            if (exchange.overLimit) {
                received.body.clear();
                exchange.completion(HttpError{
                    "Reply larger than " + std::to_string(exchange.maxBody) + " bytes, abandoned",
                    std::move(received)});
            } else if (code != CURLE_OK) {
                const std::string detail = exchange.errorText[0] ? exchange.errorText : "";
                exchange.completion(HttpError{std::string(curl_easy_strerror(code)) +
                                                  (detail.empty() ? "" : " (" + detail + ")"),
                                              std::move(received)});
            } else {
                exchange.completion(std::move(received));
            }
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, exchange] : active)
        curl_multi_remove_handle(multi, easy);
}
