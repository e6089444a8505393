#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// How a route misbehaves on purpose. A delay or a hold comes first, then at most one of
// the others. `truncated` sends the route's whole answer under a Content-Length larger
// than it, then closes the connection: the client gets a body and a transport error.
struct Fault {
    int delayMilliseconds = 0;
    // A file: the answer waits until it exists (a test creates it), so a test decides
    // when the reply comes instead of guessing how long a delay must be.
    std::string holdUntil;
    enum class Kind {
        none,
        status500,
        empty,
        malformed,
        drop,
        rejected,
        truncated,
        oversized,  // 80 MB of JSON, compressed on the wire when the client takes gzip
        deep        // JSON nested 100,000 levels deep
    } kind = Kind::none;
};

struct StandinOptions {
    std::string data;
    std::string host = "127.0.0.1";
    int port = 0;
    int probePort = 0;
    std::string cert;
    std::string key;
    std::string uploads;
    std::string credential;
    // By route name without its query ("get-price-data", "check-user", "probe").
    std::map<std::string, Fault> faults;

    // Nothing, with the reason in `error`, when the arguments do not make sense.
    static std::optional<StandinOptions> parse(const std::vector<std::string>& arguments,
                                               std::string& error);
};
