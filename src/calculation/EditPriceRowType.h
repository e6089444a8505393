#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/Decoded.h"

// What a row of the price form is: an input row or the save row.
enum class EditPriceRowType { detail, button };

// {"detail": {}} or {"button": {}}.
void to_json(nlohmann::json& out, EditPriceRowType type);
// Anything but an object with exactly one key, "detail" or "button", fails with
// "Invalid number of keys found, expected one."; a value other than an empty object
// under that key fails too.
Decoded<EditPriceRowType> decodeEditPriceRowType(const nlohmann::json& source);
