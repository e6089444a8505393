#include "StandinServer.h"

#include <httplib.h>

#include <zlib.h>
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "SmallPdf.h"

namespace fs = std::filesystem;

namespace {

const std::string apiRoot = "/vl/public/api/v1/";
const std::string sessionCookie = "velmora_trx_session";

// Limits that keep one client from taking the server down or away from the others.
constexpr size_t maxUploadBytes = 1024 * 1024;
constexpr int maxUploadDepth = 64;
constexpr time_t readWriteTimeoutSeconds = 5;
constexpr size_t workerThreads = 32;

// One line of the log, written whole: handlers run on several threads at once, and a line
// written piece by piece could be cut into by another's, hiding it from a test that reads it.
void say(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cout << line << std::endl;
}

// An upload as a JSON value; discarded when it is not JSON or nests deeper than
// maxUploadDepth (writing such a value back out would exhaust the stack). The
// callback drops everything below the limit, so nothing deep is ever built.
nlohmann::json parsedUpload(const std::string& body, bool& tooDeep) {
    tooDeep = false;
    auto value = nlohmann::json::parse(
        body,
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > maxUploadDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

// Both servers: bounded requests and waits, and failures that say nothing of the
// server's insides (httplib would otherwise put an exception's text, which names
// files, into a header).
void harden(httplib::Server& server) {
    server.new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
    server.set_payload_max_length(maxUploadBytes);
    server.set_read_timeout(readWriteTimeoutSeconds, 0);
    server.set_write_timeout(readWriteTimeoutSeconds, 0);
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                    std::exception_ptr) {
        response.status = 500;
        response.set_content(
            nlohmann::json{{"status", false}, {"code", 500}, {"message", "Internal error"}}.dump(),
            "application/json");
    });
}

std::string readFile(const fs::path& file, bool& found) {
    std::ifstream in(file, std::ios::binary);
    found = static_cast<bool>(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string jsonError(int code, const std::string& message) {
    return nlohmann::json{
        {"status", false}, {"code", code}, {"message", message}, {"data", nullptr}}
        .dump();
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A fixture name taken from a request must name a file inside its folder, never
// climb out of it.
bool safeName(const std::string& name) {
    return !name.empty() && name.size() <= 254 && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           name[0] != '.';
}

void appendLittleEndian(std::string& out, uLong value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A JSON reply of 256 MB, mostly blanks, as one gzip stream of about 256 KB. Only one
// megabyte of blanks is compressed: flushed fully before and after, its compressed
// block depends on nothing around it and is repeated; the trailer then counts every
// copy.
const std::string& gzipBombBody() {
    static const std::string body = [] {
        const std::string head = "{\"status\": true, \"data\": [";
        const std::string blanks(1024 * 1024, ' ');
        const std::string tail = "]}";
        constexpr int copies = 256;
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        const auto compressed = [&stream](const std::string& text, int flush) {
            std::string out(deflateBound(&stream, text.size()) + 64, '\0');
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
            stream.avail_in = static_cast<uInt>(text.size());
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            out.resize(out.size() - stream.avail_out);
            return out;
        };
        std::string joined = compressed(head, Z_FULL_FLUSH);
        const std::string block = compressed(blanks, Z_FULL_FLUSH);
        for (int i = 0; i < copies; ++i)
            joined += block;
        std::string end = compressed(tail, Z_FINISH);
        deflateEnd(&stream);
        // zlib's trailer counts one copy of the blanks: the stream's own replaces it.
        end.resize(end.size() - 8);
        const auto crcOf = [](const std::string& text) {
            return crc32(0, reinterpret_cast<const Bytef*>(text.data()),
                         static_cast<uInt>(text.size()));
        };
        uLong crc = crcOf(head);
        const uLong blanksCrc = crcOf(blanks);
        for (int i = 0; i < copies; ++i)
            crc = crc32_combine(crc, blanksCrc, static_cast<z_off_t>(blanks.size()));
        crc = crc32_combine(crc, crcOf(tail), static_cast<z_off_t>(tail.size()));
        joined += end;
        appendLittleEndian(joined, crc);
        appendLittleEndian(
            joined,
            static_cast<uLong>((head.size() + copies * blanks.size() + tail.size()) & 0xffffffffu));
        return joined;
    }();
    return body;
}

const std::string& oversizedBody() {
    static const std::string body =
        "{\"status\": true, \"data\": [" + std::string(80 * 1024 * 1024, ' ') + "]}";
    return body;
}

// How long `drip` pauses between the pieces of an answer, and how many pieces it sends:
// the whole takes 1.5 s, longer than the stall time-out of a second or two that tests
// give the client, while no pause comes near it.
constexpr auto dripPause = std::chrono::milliseconds(75);
constexpr size_t dripPieces = 20;

const std::map<std::string, std::string> catalogueFiles = {
    {"get-headers", "get-headers.json"},
    {"get-usages", "get-usages.json"},
    {"get-item-descriptions", "get-item-descriptions.json"},
    {"get-material-texts", "get-material-texts.json"},
    {"get-tiers", "get-tiers.json"},
};

const std::map<std::string, std::string> languageFiles = {
    {"get-annual-exchange-data", "get-annual-exchange-data.json"},
    {"get-price-data", "get-price-data.json"},
};

}  // namespace

StandinServer::StandinServer(StandinOptions opts)
    : options(std::move(opts)),
      api(std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.key.c_str())),
      probeServer(std::make_unique<httplib::Server>()) {
    harden(*api);
    harden(*probeServer);
    routes();
    // Made now, so that the first request for them does not wait while they are made.
    for (const auto& [route, fault] : options.faults) {
        if (fault.kind == Fault::Kind::oversized) oversizedBody();
        if (fault.kind == Fault::Kind::gzipBomb) gzipBombBody();
    }
}

StandinServer::~StandinServer() = default;

bool StandinServer::bind() {
    if (!api->is_valid()) {
        std::cerr << "cannot load certificate " << options.cert << " or key " << options.key
                  << '\n';
        return false;
    }
    apiPort = options.port == 0
                  ? api->bind_to_any_port(options.host)
                  : (api->bind_to_port(options.host, options.port) ? options.port : -1);
    probe =
        options.probePort == 0
            ? probeServer->bind_to_any_port(options.host)
            : (probeServer->bind_to_port(options.host, options.probePort) ? options.probePort : -1);
    if (apiPort <= 0 || probe <= 0) {
        std::cerr << "cannot bind to " << options.host << '\n';
        return false;
    }
    return true;
}

void StandinServer::run() {
    std::thread probeThread([this] { probeServer->listen_after_bind(); });
    api->listen_after_bind();
    probeServer->stop();
    probeThread.join();
}

void StandinServer::stop() {
    stopping = true;
    api->stop();
    probeServer->stop();
}

bool StandinServer::authorized(const httplib::Request& request) const {
    return request.get_header_value("authorization") == "Basic " + options.credential;
}

template <class Done>
void StandinServer::waitUnless(std::chrono::steady_clock::time_point until, Done done) const {
    while (!stopping && !done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool StandinServer::applyFault(const std::string& route, httplib::Response& response) const {
    auto found = options.faults.find(route);
    if (found == options.faults.end()) return false;
    const Fault& fault = found->second;
    if (fault.delayMilliseconds > 0) {
        say("delayed " + route);
        waitUnless(
            std::chrono::steady_clock::now() + std::chrono::milliseconds(fault.delayMilliseconds),
            [] { return false; });
    }
    if (!fault.holdUntil.empty()) {
        say("held " + route);
        // Bounded, so that a test that never lets go does not leave a server hanging.
        waitUnless(std::chrono::steady_clock::now() + std::chrono::minutes(10), [&] {
            std::error_code ignored;
            return fs::exists(fault.holdUntil, ignored);
        });
    }
    switch (fault.kind) {
        case Fault::Kind::none:
        case Fault::Kind::truncated:  // the route answers; cutShort() then shapes its answer
        case Fault::Kind::cut:
        case Fault::Kind::stall:
        case Fault::Kind::drip:
            return false;
        case Fault::Kind::status500:
            response.status = 500;
            response.set_content(jsonError(500, "Internal Server Error"), "application/json");
            return true;
        case Fault::Kind::status401:
            response.status = 401;
            response.set_content(jsonError(401, "Unauthorized"), "application/json");
            return true;
        case Fault::Kind::gzipBomb: {
            // A provider with a length is sent as it is: the server compresses nothing.
            const std::string& body = gzipBombBody();
            response.status = 200;
            response.set_header("Content-Encoding", "gzip");
            response.set_content_provider(
                body.size(), "application/json",
                [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                    return sink.write(body.data() + offset, std::min(length, body.size() - offset));
                });
            return true;
        }
        case Fault::Kind::empty:
            response.status = 200;
            response.set_content("", "application/json");
            return true;
        case Fault::Kind::malformed:
            response.status = 200;
            response.set_content("{\"status\": true, \"data\": [", "application/json");
            return true;
        case Fault::Kind::drop:
            // Announces a body and closes the connection before sending any of it.
            response.set_content_provider(1024, "application/json",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
        case Fault::Kind::oversized: {
            // 80 MB as they are: a provider with a length is sent uncompressed.
            const std::string& body = oversizedBody();
            response.status = 200;
            response.set_content_provider(
                body.size(), "application/json",
                [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                    return sink.write(body.data() + offset, std::min(length, body.size() - offset));
                });
            return true;
        }
        case Fault::Kind::deep: {
            static const std::string body =
                "{\"status\": true, \"data\": " + std::string(100000, '[') +
                std::string(100000, ']') + "}";
            response.status = 200;
            response.set_content(body, "application/json");
            return true;
        }
        case Fault::Kind::rejected:
            // Well-formed and positive, but not the one code that means accepted.
            response.status = 200;
            response.set_content(nlohmann::json{{"status", true}, {"code", 201}}.dump(),
                                 "application/json");
            return true;
    }
    return false;
}

void StandinServer::cutShort(const std::string& route, httplib::Response& response) const {
    const auto found = options.faults.find(route);
    if (found == options.faults.end()) return;
    const Fault::Kind kind = found->second.kind;
    if (kind != Fault::Kind::truncated && kind != Fault::Kind::cut && kind != Fault::Kind::stall &&
        kind != Fault::Kind::drip)
        return;
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    const std::string type = response.get_header_value("Content-Type");
    response.headers.erase("Content-Type");
    switch (kind) {
        case Fault::Kind::truncated:
            // Announces more than there is: after the whole answer the provider gives
            // up, which closes the connection short of the announced length.
            response.set_content_provider(
                body->size() + 512, type, [body](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset >= body->size()) return false;
                    return sink.write(body->data() + offset, body->size() - offset);
                });
            break;
        case Fault::Kind::cut:
            response.set_content_provider(
                body->size(), type, [body](size_t offset, size_t, httplib::DataSink& sink) {
                    const size_t half = body->size() / 2;
                    if (offset >= half) return false;
                    return sink.write(body->data() + offset, half - offset);
                });
            break;
        case Fault::Kind::stall:
            // The headers go out with the first call; then nothing, until the server
            // stops (bounded, so that a forgotten server does not hang for good).
            response.set_content_provider(
                body->size(), type, [this](size_t, size_t, httplib::DataSink&) {
                    say("stalled");
                    waitUnless(std::chrono::steady_clock::now() + std::chrono::minutes(10),
                               [] { return false; });
                    return false;
                });
            break;
        default: {
            const size_t piece = std::max<size_t>(1, (body->size() + dripPieces - 1) / dripPieces);
            response.set_content_provider(
                body->size(), type,
                [this, body, piece](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) {
                        waitUnless(std::chrono::steady_clock::now() + dripPause,
                                   [] { return false; });
                    }
                    if (stopping) return false;
                    return sink.write(body->data() + offset,
                                      std::min(piece, body->size() - offset));
                });
        }
    }
}

void StandinServer::serveFile(const std::string& route, const fs::path& file,
                              httplib::Response& response) const {
    bool found = false;
    std::string body = readFile(file, found);
    if (!found) {
        response.status = 404;
        response.set_content(jsonError(404, "No data for " + route), "application/json");
        return;
    }
    response.set_content(std::move(body), "application/json");
}

void StandinServer::count(const std::string& route) {
    std::lock_guard lock(countsMutex);
    say("count " + route + ' ' + std::to_string(++counts[route]));
}

std::string StandinServer::startSession() {
    std::random_device source;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        token += part;
    }
    std::lock_guard lock(sessionsMutex);
    sessions.insert(token);
    return token;
}

bool StandinServer::inSession(const httplib::Request& request) const {
    // "Cookie: a=1; velmora_trx_session=..."
    const std::string cookies = request.get_header_value("Cookie");
    const std::string key = sessionCookie + "=";
    for (size_t start = 0; start < cookies.size();) {
        const size_t end = std::min(cookies.find(';', start), cookies.size());
        std::string pair = cookies.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.rfind(key, 0) == 0) {
            std::lock_guard lock(sessionsMutex);
            if (sessions.count(pair.substr(key.size()))) return true;
        }
        start = end + 1;
    }
    return false;
}

void StandinServer::servePdf(const std::string& route, const httplib::Request& request,
                             const std::string& disposition, httplib::Response& response,
                             const std::string& contentType) const {
    if (applyFault(route, response)) return;
    if (!inSession(request)) {
        response.status = 403;
        response.set_content("<html><body>Please sign in first.</body></html>", "text/html");
        return;
    }
    response.set_header("Content-Disposition", disposition);
    response.set_content(smallPdf("Velmora TRX report"), contentType);
    cutShort(route, response);
}

void StandinServer::redirects(httplib::Server& server, bool secure) {
    // /hops/N: N redirects in a row on this server, then the page.
    server.Get(R"(/hops/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        const int left = std::stoi(request.matches[1].str().substr(0, 6));
        if (left == 0) {
            response.set_content("<html><body>Success</body></html>", "text/html");
            return;
        }
        response.set_redirect("/hops/" + std::to_string(left - 1));
    });
    // /elsewhere: to the page of the other server, from https to http or the reverse.
    server.Get("/elsewhere", [this, secure](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(
            secure ? "http://" + options.host + ':' + std::to_string(probe) + "/hops/0"
                   : "https://" + options.host + ':' + std::to_string(apiPort) + "/hops/0");
    });
}

void StandinServer::routes() {
    redirects(*api, true);
    redirects(*probeServer, false);

    // Printed before the reply is written, so that whoever has the reply finds the line.
    // The path only: queries carry addresses and headers the credential.
    api->set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        say(request.method + ' ' + request.path + ' ' +
            std::to_string(response.status == -1 ? 200 : response.status));
    });

    api->Get(apiRoot + "([A-Za-z_-]+)", [this](const httplib::Request& request,
                                               httplib::Response& response) {
        const std::string route = request.matches[1];
        if (!authorized(request)) {
            response.status = 401;
            response.set_content(jsonError(401, "Unauthorized"), "application/json");
            return;
        }
        if (applyFault(route, response)) return;
        const fs::path data = options.data;
        if (route == "check-user") {
            const std::string email = request.get_param_value("email");
            std::error_code ignored;
            if (safeName(email) &&
                fs::is_regular_file(data / "users" / (email + ".json"), ignored)) {
                serveFile(route, data / "users" / (email + ".json"), response);
            } else {
                response.set_content(jsonError(404, "User not found"), "application/json");
            }
        } else if (auto file = catalogueFiles.find(route); file != catalogueFiles.end()) {
            serveFile(route, data / "catalogue" / file->second, response);
        } else if (auto file = languageFiles.find(route); file != languageFiles.end()) {
            const std::string lang = request.get_param_value("lang");
            if (!safeName(lang)) {
                response.status = 404;
                response.set_content(jsonError(404, "Unknown language"), "application/json");
                return;
            }
            serveFile(route, data / "catalogue" / lang / file->second, response);
        } else if (route == "catch_user_app" || route == "share-pdf-data") {
            count(route);
            response.set_content("{}", "application/json");
        } else {
            response.status = 404;
            response.set_content(jsonError(404, "Unknown route"), "application/json");
        }
        cutShort(route, response);
    });

    api->Post(apiRoot + "save-pdf-data", [this](const httplib::Request& request,
                                                httplib::Response& response) {
        if (!authorized(request)) {
            response.status = 401;
            response.set_content(jsonError(401, "Unauthorized"), "application/json");
            return;
        }
        if (applyFault("save-pdf-data", response)) return;
        bool tooDeep = false;
        const auto upload = parsedUpload(request.body, tooDeep);
        if (upload.is_discarded() || !upload.is_object()) {
            response.status = 400;
            response.set_content(
                jsonError(400, tooDeep ? "Body is nested too deeply" : "Body is not a JSON object"),
                "application/json");
            return;
        }
        bool stored = false;
        {
            std::lock_guard lock(uploadsMutex);
            std::ofstream out(options.uploads, std::ios::app);
            out << upload.dump() << '\n';
            out.flush();
            stored = static_cast<bool>(out);
        }
        if (!stored) {
            response.status = 500;
            response.set_content(jsonError(500, "The upload could not be stored"),
                                 "application/json");
            return;
        }
        response.set_content(nlohmann::json{{"status", true}, {"code", 200}}.dump(),
                             "application/json");
        cutShort("save-pdf-data", response);
    });

    api->Get("/vl/trx-login", [this](const httplib::Request& request, httplib::Response& response) {
        if (applyFault("trx-login", response)) return;
        const std::string email = htmlEscaped(request.get_param_value("email"));
        const std::string country = htmlEscaped(request.get_param_value("country_id"));
        response.set_header("Set-Cookie", sessionCookie + "=" + startSession() +
                                              "; Path=/vl; Secure; HttpOnly; SameSite=Lax");
        // The same page over plain HTTP: a link that a web calculator must not follow.
        const std::string plain = "http://" + htmlEscaped(request.get_header_value("Host")) +
                                  "/vl/trx-login?email=" + email + "&amp;country_id=de";
        // Each link a block of a colour of its own, which a test on a display finds by its
        // colour.
        response.set_content(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Velmora TRX "
            "calculator</title><style>body{margin:8px;background:#fff;font-family:sans-serif}"
            "a.block{display:block;margin:8px 0;padding:14px;color:#fff;font-weight:bold;"
            "text-decoration:none}#report{background:#1b7f4c}#unsafeReport{background:#555}"
            "#sameHost{background:#6a3fa0}#plainHttp{background:#c2571a}</style></head><body>"
            "<h1>Velmora TRX calculator</h1><p id=\"user\">" +
                email + "</p><p id=\"country\">" + country +
                "</p><a class=\"block\" id=\"report\" href=\"/vl/trx-report.pdf\">Download "
                "the report</a><a class=\"block\" id=\"unsafeReport\" "
                "href=\"/vl/trx-report-unsafe.pdf\">Download the report under a name that "
                "climbs out of its folder</a><a class=\"block\" id=\"sameHost\" "
                "href=\"/vl/trx-login?email=" +
                email + "&amp;country_id=de\">The calculator in German</a><a class=\"block\" "
                        "id=\"plainHttp\" href=\"" +
                plain + "\">The calculator over plain HTTP</a></body></html>",
            "text/html; charset=utf-8");
        cutShort("trx-login", response);
    });

    // Only for a session that trx-login started: a client that downloads apart from the
    // web view must bring the view's cookies along.
    api->Get("/vl/trx-report.pdf", [this](const httplib::Request& request,
                                          httplib::Response& response) {
        servePdf("trx-report.pdf", request, "attachment; filename=\"TRX-Report.pdf\"", response);
    });
    // A name that would leave the client's download folder if taken as a path.
    api->Get("/vl/trx-report-unsafe.pdf",
             [this](const httplib::Request& request, httplib::Response& response) {
                 servePdf("trx-report-unsafe.pdf", request,
                          "attachment; filename=../../TRX-Unsafe.pdf", response);
             });

    // A PDF under the type and file name the query asks for ("?type=text/html&name=a.html"),
    // as a server that mislabels its files would send it.
    api->Get("/vl/trx-file", [this](const httplib::Request& request, httplib::Response& response) {
        servePdf("trx-file", request, "attachment; filename=" + request.get_param_value("name"),
                 response, request.get_param_value("type"));
    });

    probeServer->Get(".*", [this](const httplib::Request&, httplib::Response& response) {
        if (applyFault("probe", response)) return;
        response.set_content("<html><body>Success</body></html>", "text/html");
        cutShort("probe", response);
    });
}
