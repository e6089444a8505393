#include "calculation/LifeCycleSettings.h"

#include "platform/JsonObjectReader.h"

using nlohmann::json;

void to_json(json& out, const LifeCycleSettings& settings) {
    out = {{"serviceLifeYears", settings.serviceLifeYears},
           {"contractFee", settings.contractFee ? json(*settings.contractFee) : json(nullptr)},
           {"equipmentCost", settings.equipmentCost},
           {"discountRatePercent", settings.discountRatePercent}};
}

Decoded<LifeCycleSettings> decodeLifeCycleSettings(const json& source) {
    JsonObjectReader reader(source);
    const auto serviceLifeYears = reader.integer64("serviceLifeYears");
    // Not entered: null; a key that is missing is still a fault.
    const bool noFee = source.is_object() && source.contains("contractFee") &&
                       source.at("contractFee").is_null();
    const auto contractFee = noFee ? std::optional<double>() : reader.number("contractFee");
    const auto equipmentCost = reader.number("equipmentCost");
    const auto discountRatePercent = reader.number("discountRatePercent");
    if (reader.failed()) return reader.error();
    return LifeCycleSettings{*serviceLifeYears, contractFee, *equipmentCost, *discountRatePercent};
}
