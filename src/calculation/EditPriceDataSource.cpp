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
    if (value.is_discarded()) {
        return Decoded<EditPriceDataSource>::failure("The data is not valid JSON");
    }
    JsonObjectReader reader(value);
    const nlohmann::json* sectionsJson = reader.array("sections");
    if (reader.failed()) return reader.failure<EditPriceDataSource>();

    EditPriceDataSource form;
    form.sections.reserve(sectionsJson->size());
    for (std::size_t at = 0; at < sectionsJson->size(); ++at) {
        auto section = decodeEditPriceSection((*sectionsJson)[at]);
        if (!section) {
            return section.within<EditPriceDataSource>("sections[" + std::to_string(at) + "]");
        }
        form.sections.push_back(std::move(section).value());
    }
    return form;
}
