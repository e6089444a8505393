#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "calculation/EditPriceRowType.h"
#include "platform/Decoded.h"

// One row of the price form: a figure the user sees and edits, or the save row.
struct EditPriceRow {
    int index = 0;  // the row's number across the whole form
    std::string heading;
    std::string value;  // the figure as the user sees it, stored as typed
    EditPriceRowType type = EditPriceRowType::detail;
    bool isHidden = false;

    bool operator==(const EditPriceRow&) const = default;
};

// Keys "index", "heading", "value", "type" and "isHidden", all required when reading.
void to_json(nlohmann::json& out, const EditPriceRow& row);
Decoded<EditPriceRow> decodeEditPriceRow(const nlohmann::json& source);
