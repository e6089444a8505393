#include "calculation/EditPriceDataSource.h"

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
    const json value = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded()) return DecodingError{"The data is not valid JSON"};
    JsonObjectReader reader(value);
    auto sections = reader.records("sections", decodeEditPriceSection);
    if (reader.failed()) return reader.error();
    return EditPriceDataSource{std::move(*sections)};
}
