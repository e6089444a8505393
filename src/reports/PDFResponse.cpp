#include "reports/PDFResponse.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const PDFResponse& response) {
    out = {{"status", response.status}, {"code", response.code}};
}

Decoded<PDFResponse> decodePDFResponse(std::string_view body) {
    const auto value = nlohmann::json::parse(body, nullptr, false);
    JsonObjectReader reader(value);
    PDFResponse response;
    response.status = reader.boolean("status").value_or(false);
    response.code = reader.integer64("code").value_or(0);
    if (reader.failed()) return reader.error();
    return response;
}
