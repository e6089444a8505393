#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/Decoded.h"

// What a row of the price form is: an input row or the save row.
enum class EditPriceRowType { detail, button };

// {"detail": {}} or {"button": {}}, read as SingleKeyEnum reads every such enum.
void to_json(nlohmann::json& out, EditPriceRowType type);
Decoded<EditPriceRowType> decodeEditPriceRowType(const nlohmann::json& source);
