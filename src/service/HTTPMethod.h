/*
 * The two HTTP verbs a request can use, with their text.
 */
#pragma once

#include <string_view>

enum class HTTPMethod { GET, POST };

constexpr std::string_view toText(HTTPMethod method) {
    return method == HTTPMethod::POST ? "POST" : "GET";
}
