#include "platform/HttpResponse.h"

#include <strings.h>

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    for (const auto& [field, value] : headers) {
        if (strcasecmp(field.c_str(), name.c_str()) == 0) return value;
    }
    return std::nullopt;
}
