#pragma once

#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Result.h"

// Why a record could not be read from JSON, and where. The path names the failing member
// from the outermost record down, such as "sections[1].rows[0].type"; it is empty when the
// record itself is at fault.
struct DecodingError final {
    std::string reason;
    std::string path = {};

    std::string describe() const { return path.empty() ? reason : path + ": " + reason; }

    // This failure as seen from the record that holds the failing value under `member`
    // ("type", "rows[2]").
    DecodingError within(const std::string& member) const {
        if (path.empty()) return {reason, member};
        return {reason, member + (path.front() == '[' ? "" : ".") + path};
    }

    bool operator==(const DecodingError&) const = default;
};

// The outcome of reading a record from JSON: the record, or why and where it failed.
template <typename T>
using Decoded = Result<T, DecodingError>;

// The record, or nothing with "<what>: <why>" logged: for callers that carry on without it.
template <typename T>
std::optional<T> valueOrLogged(Decoded<T> decoded, const std::string& what) {
    if (decoded) return std::move(decoded).value();
    Log::write(what + ": " + decoded.error().describe());
    return std::nullopt;
}
