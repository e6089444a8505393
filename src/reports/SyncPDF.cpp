#include "reports/SyncPDF.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/BoundedJson.h"
#include "platform/Log.h"

namespace {

template <class Value, std::size_t count>
using Keys = std::array<std::pair<const char*, Value SyncPDF::*>, count>;

const Keys<double, 19> numbers = {{
    {"average_cpp", &SyncPDF::average_cpp},
    {"average_service_cost", &SyncPDF::average_service_cost},
    {"average_capital", &SyncPDF::average_capital},
    {"average_cleaning_reprocessing", &SyncPDF::average_cleaning_reprocessing},
    {"average_single_use", &SyncPDF::average_single_use},
    {"cases_per_month", &SyncPDF::cases_per_month},
    {"velmora_digita_qn", &SyncPDF::velmora_digita_qn},
    {"velmora_fiber_z4", &SyncPDF::velmora_fiber_z4},
    {"velmora_single_use", &SyncPDF::velmora_single_use},
    {"competitor_reusable", &SyncPDF::competitor_reusable},
    {"competitor_single_use", &SyncPDF::competitor_single_use},
    {"average_cpp_future", &SyncPDF::average_cpp_future},
    {"average_service_cost_future", &SyncPDF::average_service_cost_future},
    {"average_capital_future", &SyncPDF::average_capital_future},
    {"average_cleaning_reprocessing_future", &SyncPDF::average_cleaning_reprocessing_future},
    {"average_single_use_future", &SyncPDF::average_single_use_future},
    {"future_digita_qn", &SyncPDF::future_digita_qn},
    {"future_fiber_z4", &SyncPDF::future_fiber_z4},
    {"future_single_use", &SyncPDF::future_single_use},
}};

const Keys<std::string, 7> texts = {{
    {"pdf_id", &SyncPDF::pdf_id},
    {"user_email", &SyncPDF::user_email},
    {"language", &SyncPDF::language},
    {"date_time", &SyncPDF::date_time},
    {"pdf_description", &SyncPDF::pdf_description},
    {"pdf_name", &SyncPDF::pdf_name},
    {"pdf_file", &SyncPDF::pdf_file},
}};

const Keys<bool, 2> flags = {{
    {"futureServiceCostEnabled", &SyncPDF::futureServiceCostEnabled},
    {"currentServiceCostEnabled", &SyncPDF::currentServiceCostEnabled},
}};

// Copies every key of `keys` whose JSON value `accepts`; names the first that fails.
template <class Value, std::size_t count>
bool readAll(const nlohmann::json& value, const Keys<Value, count>& keys,
             bool (nlohmann::json::*accepts)() const noexcept, const char* kind, SyncPDF& form) {
    for (const auto& [key, member] : keys) {
        auto found = value.find(key);
        if (found == value.end() || !((*found).*accepts)()) {
            Log::write(std::string("SyncPDF: \"") + key + "\" is missing or not " + kind);
            return false;
        }
        form.*member = found->template get<Value>();
    }
    return true;
}

}  // namespace

void to_json(nlohmann::json& out, const SyncPDF& form) {
    out = nlohmann::json::object();
    for (const auto& [key, member] : numbers)
        out[key] = form.*member;
    for (const auto& [key, member] : texts)
        out[key] = form.*member;
    for (const auto& [key, member] : flags)
        out[key] = form.*member;
}

std::optional<SyncPDF> decodeSyncPDF(std::string_view text) {
    const auto value = BoundedJson::parse(text);
    if (!value.is_object()) {
        Log::write("SyncPDF: not a JSON object");
        return std::nullopt;
    }
    SyncPDF form;
    if (!readAll(value, numbers, &nlohmann::json::is_number, "a number", form) ||
        !readAll(value, texts, &nlohmann::json::is_string, "a string", form) ||
        !readAll(value, flags, &nlohmann::json::is_boolean, "a boolean", form)) {
        return std::nullopt;
    }
    return form;
}
