#include "reports/PDFResponse.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "session/JsonRecordReader.h"

void to_json(nlohmann::json& out, const PDFResponse& response) {
    out = {{"status", response.status}, {"code", response.code}};
}

std::optional<PDFResponse> decodePDFResponse(std::string_view body) {
    const auto value = nlohmann::json::parse(body, nullptr, false);
    std::string why;
    JsonRecordReader reader(value, why);
    PDFResponse response;
    response.status = reader.flag("status");
    response.code = reader.integer("code");
    if (reader.failed()) {
        Log::write("PDFResponse: " + why);
        return std::nullopt;
    }
    return response;
}
