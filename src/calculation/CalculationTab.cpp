#include "calculation/CalculationTab.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/SingleKeyEnum.h"

namespace {

// In the order of the enum's values.
constexpr std::array<std::string_view, 2> names = {"current", "future"};

}  // namespace

void to_json(nlohmann::json& out, CalculationTab tab) {
    out = SingleKeyEnum::encodeCase(tab, names);
}

Decoded<CalculationTab> decodeCalculationTab(const nlohmann::json& source) {
    return SingleKeyEnum::decodeCase<CalculationTab>(source, names);
}
