#pragma once

#include <string>
#include <vector>

#include "platform/TextKey.h"
#include "platform/TextLookup.h"

// What the maker's figures count and how, as every face states it beside them (the report's
// assumptions page, the workbook's Model sheet, velmora-cli compare): what is counted, what
// the contract switch does, what the "Service contract" row holds, how capital is spread, that
// the cost per procedure is truncated before the three-year total, and what is left out (while
// the environmental view is on, waste and carbon are no longer left out but counted there,
// within its boundary). Keys of the string tables; no state; any thread.
struct ModelScope final {
    static constexpr const char* titleKey = TextKey::pDFAssumptionsScopeTitle;
    static constexpr const char* notCountedWithEnvironmentKey =
        TextKey::pDFAssumptionsEnvironmentNotCounted;

    static std::vector<std::string> keys(bool environmentShown = false);
    // The statements in the language of `text`, in the order of keys().
    static std::vector<std::string> lines(const TextLookup& text, bool environmentShown = false);
};
