#include "calculation/EditPriceRowType.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using nlohmann::json;

namespace {

const char* keyOf(EditPriceRowType type) {
    return type == EditPriceRowType::detail ? "detail" : "button";
}

std::optional<EditPriceRowType> typeOf(const std::string& key) {
    for (EditPriceRowType type : {EditPriceRowType::detail, EditPriceRowType::button}) {
        if (key == keyOf(type)) return type;
    }
    return std::nullopt;
}

}  // namespace

void to_json(json& out, EditPriceRowType type) {
    out = json::object({{keyOf(type), json::object()}});
}

Decoded<EditPriceRowType> decodeEditPriceRowType(const json& source) {
    if (!source.is_object()) {
        return Decoded<EditPriceRowType>::failure(std::string("Expected an object but found ") +
                                                  source.type_name());
    }
    // An unknown key counts as no key at all, so {"save": {}} has none of the expected one.
    const std::optional<EditPriceRowType> type =
        source.size() == 1 ? typeOf(source.begin().key()) : std::nullopt;
    if (!type) {
        return Decoded<EditPriceRowType>::failure("Invalid number of keys found, expected one.");
    }
    const auto& payload = source.begin().value();
    if (!payload.is_object() || !payload.empty()) {
        return Decoded<EditPriceRowType>::failure(
            std::string("Expected an empty object but found ") +
                (payload.is_object() ? "an object with keys" : payload.type_name()),
            keyOf(*type));
    }
    return *type;
}
