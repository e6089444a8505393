#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A cookie as a browser's cookie store keeps it, handed to the HTTP client with a
// request. The client's cookie engine decides, as a browser does, whether the cookie
// goes with that request (domain, path, secure, expiry).
struct HttpCookie {
    std::string name;
    std::string value;
    std::string domain;  // a leading "." also matches the domain's subdomains
    std::string path = "/";
    bool secure = false;
    bool httpOnly = false;
    std::int64_t expires = 0;  // seconds since 1970; 0 for a session cookie

    // The cookie as a line of a Netscape cookie file, the form libcurl takes; nothing
    // when a field holds a control character, which would split or shift the line.
    std::optional<std::string> netscapeLine() const;

    bool operator==(const HttpCookie&) const = default;
};
