#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Runs the stand-in service on free loopback ports for the life of the object
// and points the client's settings (service host, probe address, extra trusted
// certificate) at it through the environment. Start it before the first request:
// the HTTP client reads the certificate setting once.
class StandinProcess final {
public:
    // `arguments` are added to the command line, such as {"--fault", "get-tiers=drop"}.
    explicit StandinProcess(std::vector<std::string> arguments = {},
                            std::filesystem::path data = defaultData());
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The routes the client fetches the catalogue from, as the stand-in names them in its
    // faults and output.
    static constexpr const char* catalogueRoutes[] = {"get-headers",
                                                      "get-usages",
                                                      "get-item-descriptions",
                                                      "get-material-texts",
                                                      "get-annual-exchange-data",
                                                      "get-tiers",
                                                      "get-price-data"};

    static std::filesystem::path defaultData();
    // A copy of the sample data, in the test's home under `name`, with every catalogue
    // reply passed through `change`.
    static std::filesystem::path changedData(const std::string& name,
                                             const std::function<void(nlohmann::json&)>& change);
    static std::filesystem::path certificate();
    // A certificate of the same kind that the stand-in does not use.
    static std::filesystem::path otherCertificate();
    // Certificates of servers that a client must refuse even when it trusts them: expired
    // (for 127.0.0.1 and localhost, valid only in January 2020), for another host
    // (other.invalid), and for client authentication only (127.0.0.1 and localhost).
    enum class Refused { expired, otherHost, clientOnly };
    static std::filesystem::path refusedCertificate(Refused kind);
    // The arguments that make the stand-in present `certificate` (its key beside it).
    static std::vector<std::string> presenting(const std::filesystem::path& certificate);

    bool running() const { return pid > 0 && port > 0; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }
    std::string probeUrl() const { return "http://127.0.0.1:" + std::to_string(probePort) + "/"; }
    const std::filesystem::path& uploads() const { return uploadsFile; }
    // Sends SIGTERM and waits up to `within` for the stand-in to end; whether it did.
    bool terminate(std::chrono::seconds within);
    // Everything the stand-in printed so far (one line per request, counts).
    std::string output() const;
    // Why the stand-in is not running, with what it printed; for a failing check's message.
    std::string startFailure() const;

private:
    int pid = -1;
    int port = 0;
    int probePort = 0;
    std::filesystem::path uploadsFile;
    std::filesystem::path outputFile;
};
