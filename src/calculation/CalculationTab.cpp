#include "calculation/CalculationTab.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::json& out, CalculationTab tab) {
    out = nlohmann::json::object();
    out[tab == CalculationTab::current ? "current" : "future"] = nlohmann::json::object();
}

Decoded<CalculationTab> decodeCalculationTab(const nlohmann::json& source) {
    if (!source.is_object() || source.size() != 1) {
        return Decoded<CalculationTab>::failure("Invalid number of keys found, expected one.");
    }
    const auto entry = source.begin();
    const std::string& key = entry.key();
    const nlohmann::json& value = entry.value();
    if (!value.is_object() || !value.empty()) {
        return Decoded<CalculationTab>::failure("expected an empty object", key);
    }
    if (key == "current") return CalculationTab::current;
    if (key == "future") return CalculationTab::future;
    return Decoded<CalculationTab>::failure("unknown case " + key);
}
