#pragma once

#include "catalogue/TitleRecord.h"

// One band of the annual-exchange price table.
struct Tiers final : TitleRecord<Tiers> {
    static constexpr const char* entityName = "Tiers";
};
