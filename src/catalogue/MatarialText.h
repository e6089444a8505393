#pragma once

#include "catalogue/TitleRecord.h"

// The product of a price: digital reusable, fibre reusable or single use.
struct MatarialText final : TitleRecord<MatarialText> {
    static constexpr const char* entityName = "MatarialText";
};
