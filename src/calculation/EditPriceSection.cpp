#include "calculation/EditPriceSection.h"

#include "platform/JsonObjectReader.h"

using nlohmann::json;

void to_json(json& out, const EditPriceSection& section) {
    out = {{"index", section.index}, {"title", section.title}, {"rows", section.rows}};
}

Decoded<EditPriceSection> decodeEditPriceSection(const json& source) {
    JsonObjectReader reader(source);
    const auto index = reader.integer("index");
    auto title = reader.string("title");
    auto rows = reader.records("rows", decodeEditPriceRow);
    if (reader.failed()) return reader.error();
    return EditPriceSection{*index, std::move(*title), std::move(*rows)};
}
