#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/Decoded.h"

// The two scenarios a calculation compares.
enum class CalculationTab { current, future };

// {"current": {}} or {"future": {}}.
void to_json(nlohmann::json& out, CalculationTab tab);
// Anything but an object with exactly one key fails with "Invalid number of keys
// found, expected one."; one key other than the two names fails too.
Decoded<CalculationTab> decodeCalculationTab(const nlohmann::json& source);
