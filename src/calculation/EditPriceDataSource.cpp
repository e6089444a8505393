#include "calculation/EditPriceDataSource.h"

#include "platform/BoundedJson.h"
#include "platform/JsonObjectReader.h"

using nlohmann::json;

void to_json(json& out, const EditPriceDataSource& form) {
    out = {{"sections", form.sections}};
}

Bytes encodeEditPriceDataSource(const EditPriceDataSource& form) {
    const std::string text = json(form).dump(-1, ' ', false, json::error_handler_t::replace);
    return Bytes(text.begin(), text.end());
}

Decoded<EditPriceDataSource> decodeEditPriceDataSource(const Bytes& bytes) {
    const json value = BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (value.is_discarded()) return DecodingError{"The data is not valid JSON"};
    JsonObjectReader reader(value);
    auto sections = reader.records("sections", decodeEditPriceSection);
    if (reader.failed()) return reader.error();
    return EditPriceDataSource{std::move(*sections)};
}
