#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/EntityDescription.h"
#include "catalogue/Tiers.h"

// One band of the annual-exchange price table, with its tier title. Downloaded and
// stored; nothing reads it back.
struct AnnualExchangeData final {
    std::int64_t rowid = 0;  // the stored row; 0 until saved
    std::int16_t id = 0;
    std::int16_t tierID = 0;
    std::int16_t annualExMin = 0;
    std::int16_t annualExMax = 0;
    std::optional<std::string> createdAt;
    std::int16_t countrtID = 0;
    std::optional<std::string> language;
    std::optional<std::string> updateAt;
    std::optional<std::string> exchangPrice;
    std::optional<Tiers> tier;

    bool operator==(const AnnualExchangeData&) const = default;

    static const EntityDescription<AnnualExchangeData>& entity();
};
