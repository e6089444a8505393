#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ExchangeDatum.h"
#include "catalogue/ModelDetail.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/WireObject.h"
#include "platform/BoundedJson.h"
#include "platform/Decoded.h"
#include "platform/Log.h"

// The object with which the service answers every catalogue route. Every key may be
// missing or null and is then absent; "data": [] is an empty list, "data": null no
// list at all. The three envelopes of the catalogue differ only in their rows:
// HeaderDataModel, PriceDataModel and AnnualExchangeModel below.
template <class Item>
struct ResultEnvelope final {
    std::optional<bool> status;             // "status"
    std::optional<std::int64_t> code;       // "code"
    std::optional<std::string> message;     // "message"
    std::optional<std::vector<Item>> data;  // "data"

    bool operator==(const ResultEnvelope&) const = default;

    // The envelope in `bytes`, or why they are not one: not JSON, or a value of
    // another type than its key's anywhere in the reply. A row holding an integer
    // too wide for its field is kept, with that integer stored as WireObject says,
    // and the log names the row and the field.
    static Decoded<ResultEnvelope> decode(std::string_view bytes) {
        try {
            const auto reply = BoundedJson::parse(bytes);
            if (reply.is_discarded()) return DecodingError{"the reply is not JSON"};
            if (!reply.is_object()) return DecodingError{"the reply is not a JSON object"};
            WireObject fields(reply, "reply");
            ResultEnvelope envelope;
            envelope.status = fields.boolean("status");
            envelope.code = fields.integer<std::int64_t>("code");
            envelope.message = fields.text("message");
            if (fields.failed()) return DecodingError{*fields.failed()};
            auto notices = fields.notices();
            const auto found = reply.find("data");
            if (found == reply.end() || found->is_null()) {
                logNotices(notices);
                return envelope;
            }
            if (!found->is_array()) return DecodingError{"reply: \"data\" is not an array"};
            envelope.data.emplace();
            for (std::size_t index = 0; index < found->size(); ++index) {
                const auto row = "data[" + std::to_string(index) + "]";
                const auto& element = (*found)[index];
                if (!element.is_object()) return DecodingError{row + " is not an object"};
                WireObject rowFields(element, row);
                Item item;
                readWire(rowFields, item);
                if (rowFields.failed()) return DecodingError{*rowFields.failed()};
                notices.insert(notices.end(), rowFields.notices().begin(),
                               rowFields.notices().end());
                envelope.data->push_back(std::move(item));
            }
            logNotices(notices);
            return envelope;
        } catch (const nlohmann::json::exception& error) {
            return DecodingError{error.what()};
        }
    }

private:
    // Only a reply that stands says which numbers it stored otherwise than sent.
    static void logNotices(const std::vector<std::string>& notices) {
        for (const auto& notice : notices)
            Log::write(std::string("Catalogue reply of ") + Item::wireName + " rows: " + notice);
    }
};

using HeaderDataModel = ResultEnvelope<ModelDetail>;
using PriceDataModel = ResultEnvelope<PriceDatum>;
using AnnualExchangeModel = ResultEnvelope<ExchangeDatum>;
