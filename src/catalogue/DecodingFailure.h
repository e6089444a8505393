#pragma once

#include <string>

// Why a service reply could not be decoded; the reply is then dropped whole.
struct DecodingFailure final {
    std::string reason;

    bool operator==(const DecodingFailure&) const = default;
};
