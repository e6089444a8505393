#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "StandinOptions.h"

namespace httplib {
class Server;
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

// The maker's service as tests and the demo see it: every API route answered
// from fixture files byte for byte, uploads appended to a file, the web-calculator
// page (which starts a session by cookie) with PDFs to download for that session only,
// and a plain-http probe page. Faults are applied per route as configured. Both servers
// also answer redirect pages (/hops/N, /elsewhere).
class StandinServer final {
public:
    explicit StandinServer(StandinOptions options);
    ~StandinServer();

    // Binds both ports; false, with the reason printed, when it cannot.
    bool bind();
    int port() const { return apiPort; }
    int probePort() const { return probe; }
    // Serves until stop() (blocks).
    void run();
    void stop();

private:
    void routes();
    // The redirect pages both servers answer, for the client's redirect rules.
    void redirects(httplib::Server& server, bool secure);
    bool authorized(const httplib::Request& request) const;
    // Waits until `done` holds, the time has passed or the server stops.
    template <class Done>
    void waitUnless(std::chrono::steady_clock::time_point until, Done done) const;
    // Applies the route's fault; true when the fault has answered for it.
    bool applyFault(const std::string& route, httplib::Response& response) const;
    // Applies a fault that shapes the answer the route has made (`truncated`, `cut`,
    // `stall`, `drip`); each route calls it last.
    void cutShort(const std::string& route, httplib::Response& response) const;
    void serveFile(const std::string& route, const std::filesystem::path& file,
                   httplib::Response& response) const;
    void count(const std::string& route);
    // A new web-calculator session; its token goes into the session cookie.
    std::string startSession();
    bool inSession(const httplib::Request& request) const;
    // The web calculator's PDF under `disposition` and `contentType`, or 403 without a
    // session; the route's faults apply.
    void servePdf(const std::string& route, const httplib::Request& request,
                  const std::string& disposition, httplib::Response& response,
                  const std::string& contentType = "application/pdf") const;

    StandinOptions options;
    std::unique_ptr<httplib::SSLServer> api;
    std::unique_ptr<httplib::Server> probeServer;
    int apiPort = 0;
    int probe = 0;
    std::mutex uploadsMutex;
    std::mutex countsMutex;
    std::map<std::string, int> counts;
    mutable std::mutex sessionsMutex;
    std::set<std::string> sessions;
    // Set by stop(), which a signal handler calls: faults that wait give up at once.
    std::atomic<bool> stopping = false;
};
