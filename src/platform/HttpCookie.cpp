#include "platform/HttpCookie.h"

#include <algorithm>

namespace {

bool printable(const std::string& field) {
    return std::none_of(field.begin(), field.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<std::string> HttpCookie::netscapeLine() const {
    if (!printable(name) || !printable(value) || !printable(domain) || !printable(path)) {
        return std::nullopt;
    }
    const bool subdomains = !domain.empty() && domain.front() == '.';
    return (httpOnly ? "#HttpOnly_" : "") + domain + '\t' + (subdomains ? "TRUE" : "FALSE") + '\t' +
           (path.empty() ? "/" : path) + '\t' + (secure ? "TRUE" : "FALSE") + '\t' +
           std::to_string(expires) + '\t' + name + '\t' + value;
}
