#pragma once

#include "catalogue/TitleRecord.h"

// The scenario a price applies to: current or future usage.
struct Usage final : TitleRecord<Usage> {
    static constexpr const char* entityName = "Usage";
};
