#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "calculation/EditPriceRow.h"
#include "platform/Decoded.h"

// One group of the price form, such as the figures of one kind of scope.
struct EditPriceSection {
    int index = 0;
    std::string title;
    std::vector<EditPriceRow> rows;

    bool operator==(const EditPriceSection&) const = default;
};

// Keys "index", "title" and "rows", all required when reading.
void to_json(nlohmann::json& out, const EditPriceSection& section);
Decoded<EditPriceSection> decodeEditPriceSection(const nlohmann::json& source);
