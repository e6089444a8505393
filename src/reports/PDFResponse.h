#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "platform/Decoded.h"

// The service's reply to a report upload. Both keys are required; other keys are
// ignored.
struct PDFResponse {
    bool status = false;
    std::int64_t code = 0;

    // The upload was accepted: status true and code 200, nothing else.
    bool accepted() const { return status && code == 200; }

    bool operator==(const PDFResponse&) const = default;
};

void to_json(nlohmann::json& out, const PDFResponse& response);
Decoded<PDFResponse> decodePDFResponse(std::string_view body);
