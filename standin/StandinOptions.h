#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// How a route misbehaves on purpose. A delay or a hold comes first, then at most one of
// the others. `truncated` sends the route's whole answer under a Content-Length larger
// than it, then closes the connection: the client gets a body and a transport error.
// `cut`, `stall` and `drip` also shape the route's own answer: half of it then the
// connection closed; the headers and then nothing until the server stops; all of it in
// small pieces with pauses between them.
struct Fault {
    int delayMilliseconds = 0;
    // A file: the answer waits until it exists (a test creates it), so a test decides
    // when the reply comes instead of guessing how long a delay must be.
    std::string holdUntil;
    enum class Kind {
        none,
        status500,
        status401,  // the service's JSON error body under 401
        empty,
        malformed,
        drop,
        rejected,
        truncated,
        cut,
        stall,
        drip,
        oversized,  // 80 MB of JSON, sent uncompressed
        gzipBomb,   // 256 MB of JSON as one gzip stream of 263 KB, whatever the client asks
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
