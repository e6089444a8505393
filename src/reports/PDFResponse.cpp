#include "reports/PDFResponse.h"

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/JsonObjectReader.h"
#include "platform/Log.h"

void to_json(nlohmann::json& out, const PDFResponse& response) {
    out = {{"status", response.status}, {"code", response.code}};
}

Decoded<PDFResponse> decodePDFResponse(std::string_view body) {
    const auto value = BoundedJson::parse(body);
    JsonObjectReader reader(value);
    PDFResponse response;
    response.status = reader.boolean("status").value_or(false);
    response.code = reader.integer64("code").value_or(0);
    if (reader.failed()) return reader.error();
    return response;
}
