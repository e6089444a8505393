#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/TitleRecord.h"

class WireObject;

// A title as the service sends it: a row of the title routes, and the nested
// object of a price or exchange row that names its header, product, usage, cost
// item or tier.
struct ModelDetail final {
    std::optional<std::int16_t> id;    // "id"
    std::optional<std::string> title;  // "title"

    static constexpr const char* wireName = "ModelDetail";

    bool operator==(const ModelDetail&) const = default;
};

void readWire(WireObject& object, ModelDetail& detail);

// The title record stored for a title row or a nested title object; an absent
// object still gives one, with id 0 and no title.
template <class Title>
Title toTitleRecord(const std::optional<ModelDetail>& detail) {
    Title record;
    if (detail) {
        record.id = detail->id.value_or(0);
        record.title = detail->title;
    }
    return record;
}
