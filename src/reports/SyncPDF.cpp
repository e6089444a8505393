#include "reports/SyncPDF.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/JsonObjectReader.h"
#include "platform/BoundedJson.h"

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

Decoded<SyncPDF> decodeSyncPDF(std::string_view text) {
    const auto value = BoundedJson::parse(text);
    if (value.is_discarded()) return DecodingError{"not JSON"};
    JsonObjectReader read(value);
    SyncPDF form;
    for (const auto& [key, member] : numbers)
        form.*member = read.number(key).value_or(0);
    for (const auto& [key, member] : texts)
        form.*member = read.string(key).value_or("");
    for (const auto& [key, member] : flags)
        form.*member = read.boolean(key).value_or(false);
    if (read.failed()) return read.error();
    return form;
}
