#include "calculation/EditPriceRow.h"

#include "platform/JsonObjectReader.h"

using nlohmann::json;

void to_json(json& out, const EditPriceRow& row) {
    out = {{"index", row.index},
           {"heading", row.heading},
           {"value", row.value},
           {"type", row.type},
           {"isHidden", row.isHidden}};
}

Decoded<EditPriceRow> decodeEditPriceRow(const json& source) {
    JsonObjectReader reader(source);
    const auto index = reader.integer("index");
    auto heading = reader.string("heading");
    auto value = reader.string("value");
    const auto type = reader.record("type", decodeEditPriceRowType);
    const auto isHidden = reader.boolean("isHidden");
    if (reader.failed()) return reader.error();
    return EditPriceRow{*index, std::move(*heading), std::move(*value), *type, *isHidden};
}
