#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/Decoded.h"

// The two scenarios a calculation compares.
enum class CalculationTab { current, future };

// {"current": {}} or {"future": {}}, read as SingleKeyEnum reads every such enum.
void to_json(nlohmann::json& out, CalculationTab tab);
Decoded<CalculationTab> decodeCalculationTab(const nlohmann::json& source);
