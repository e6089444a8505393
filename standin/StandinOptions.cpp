#include "StandinOptions.h"

#include <cstdlib>

namespace {

bool addFault(std::map<std::string, Fault>& faults, const std::string& spec, std::string& error) {
    const auto equals = spec.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "--fault wants ROUTE=KIND, got " + spec;
        return false;
    }
    const std::string route = spec.substr(0, equals);
    const std::string kind = spec.substr(equals + 1);
    Fault& fault = faults[route];
    static const std::map<std::string, Fault::Kind> kinds = {
        {"status500", Fault::Kind::status500}, {"status401", Fault::Kind::status401},
        {"empty", Fault::Kind::empty},         {"malformed", Fault::Kind::malformed},
        {"drop", Fault::Kind::drop},           {"rejected", Fault::Kind::rejected},
        {"truncated", Fault::Kind::truncated}, {"cut", Fault::Kind::cut},
        {"stall", Fault::Kind::stall},         {"drip", Fault::Kind::drip},
        {"oversized", Fault::Kind::oversized}, {"gzipbomb", Fault::Kind::gzipBomb},
        {"deep", Fault::Kind::deep},
    };
    if (const auto named = kinds.find(kind); named != kinds.end()) {
        fault.kind = named->second;
    } else if (kind.rfind("hold:", 0) == 0 && kind.size() > 5) {
        fault.holdUntil = kind.substr(5);
    } else if (kind.rfind("delay:", 0) == 0) {
        char* end = nullptr;
        const long ms = std::strtol(kind.c_str() + 6, &end, 10);
        if (*end != '\0' || ms < 0 || ms > 600000) {
            error = "bad delay in " + spec;
            return false;
        }
        fault.delayMilliseconds = static_cast<int>(ms);
    } else {
        error = "unknown fault kind " + kind;
        return false;
    }
    return true;
}

bool toPort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

std::optional<StandinOptions> StandinOptions::parse(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    StandinOptions options;
    const char* credential = std::getenv("VELMORA_SERVICE_CREDENTIAL");
    options.credential =
        credential && *credential ? credential : VELMORA_DEFAULT_SERVICE_CREDENTIAL;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (i + 1 >= arguments.size()) {
            error = "missing value for " + name;
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (name == "--data") {
            options.data = value;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--port" || name == "--probe-port") {
            if (!toPort(value, name == "--port" ? options.port : options.probePort)) {
                error = "bad port " + value;
                return std::nullopt;
            }
        } else if (name == "--cert") {
            options.cert = value;
        } else if (name == "--key") {
            options.key = value;
        } else if (name == "--uploads") {
            options.uploads = value;
        } else if (name == "--fault") {
            if (!addFault(options.faults, value, error)) return std::nullopt;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (options.data.empty() || options.cert.empty() || options.key.empty() ||
        options.uploads.empty()) {
        error = "--data, --cert, --key and --uploads are required";
        return std::nullopt;
    }
    return options;
}
