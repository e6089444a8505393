#include "calculation/EditPriceRowType.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/SingleKeyEnum.h"

namespace {

// In the order of the enum's values.
constexpr std::array<std::string_view, 2> names = {"detail", "button"};

}  // namespace

void to_json(nlohmann::json& out, EditPriceRowType type) {
    out = SingleKeyEnum::encodeCase(type, names);
}

Decoded<EditPriceRowType> decodeEditPriceRowType(const nlohmann::json& source) {
    return SingleKeyEnum::decodeCase<EditPriceRowType>(source, names);
}
