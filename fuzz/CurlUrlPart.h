#pragma once

#include <curl/curl.h>

#include <string>

namespace fuzz {

// One part of a URL that libcurl's own parser holds; empty when it has none.
inline std::string urlPart(CURLU* url, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, 0) != CURLUE_OK) return {};
    std::string text(value);
    curl_free(value);
    return text;
}

}  // namespace fuzz
