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
    const nlohmann::json* rowsJson = reader.array("rows");
    if (reader.failed()) return reader.failure<EditPriceSection>();

    EditPriceSection section{*index, std::move(*title), {}};
    section.rows.reserve(rowsJson->size());
    for (std::size_t at = 0; at < rowsJson->size(); ++at) {
        auto row = decodeEditPriceRow((*rowsJson)[at]);
        if (!row) return row.within<EditPriceSection>("rows[" + std::to_string(at) + "]");
        section.rows.push_back(std::move(row).value());
    }
    return section;
}
