#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a server answered: the status, the header fields and the body, whatever the status.
struct HttpResponse {
    long status = 0;
    std::string body;
    // The header fields in the order received, names as sent.
    std::vector<std::pair<std::string, std::string>> headers = {};

    // The value of the first header of that name, in any letter case.
    std::optional<std::string> header(const std::string& name) const;
};
