#pragma once

#include "catalogue/TitleRecord.h"

// The top level of the catalogue: whose scopes a price belongs to (the maker's or a competitor's).
struct Headers final : TitleRecord<Headers> {
    static constexpr const char* entityName = "Headers";
};
