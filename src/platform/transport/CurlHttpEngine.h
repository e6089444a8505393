#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/HttpEngine.h"

// The transport module's engine: libcurl's multi interface on one background thread,
// which runs the completions; any number of exchanges in flight, each within the limits
// it was made with. Certificates are verified against one store of trusted authorities
// (the system's and the settings' extra file), read by the first TLS connection and
// shared by all, and TLS sessions are resumed across exchanges.
//
// Built into libvelmora_transport.so with nothing of the app but headers: all it needs
// comes with its settings. Its entry point hands the app an HttpEngineModule.
class CurlHttpEngine final : public HttpEngine {
public:
    explicit CurlHttpEngine(HttpEngineSettings settings);
    ~CurlHttpEngine() override;
    CurlHttpEngine(const CurlHttpEngine&) = delete;
    CurlHttpEngine& operator=(const CurlHttpEngine&) = delete;

    void send(HttpRequest request, std::vector<std::string> cookieLines,
              Completion completion) override;
    bool isEngineThread() const override { return std::this_thread::get_id() == worker.get_id(); }

    // Ends the engine's thread and frees its connections; what is in flight is dropped.
    // Once only: later calls, and the destructor after one, do nothing.
    void close();

private:
    struct Exchange;
    void run();
    void start(Exchange& exchange);
    X509_STORE* trustedAuthorities() const;
    static size_t collect(char* data, size_t size, size_t count, void* exchange);
    static CURLcode useAuthorities(CURL*, void* context, void* engine);

    const HttpEngineSettings settings;
    std::mutex mutex;
    std::deque<std::unique_ptr<Exchange>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    // The trusted authorities; made and used on the engine's thread.
    X509_STORE* authorities = nullptr;
    // The TLS sessions; used on the engine's thread only, so it needs no locks.
    CURLSH* share = nullptr;
    std::thread worker;
};
