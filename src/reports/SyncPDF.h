#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Decoded.h"

// The report form and upload record: the figures of both scenarios of one report and
// its texts. Each member's name is its JSON key. A default-made form is the reset
// state: every number 0, every text empty, both service-contract flags true.
struct SyncPDF {
    double average_cpp = 0;
    double average_service_cost = 0;
    double average_capital = 0;
    double average_cleaning_reprocessing = 0;
    double average_single_use = 0;
    double cases_per_month = 0;
    double velmora_digita_qn = 0;
    double velmora_fiber_z4 = 0;
    double velmora_single_use = 0;
    double competitor_reusable = 0;
    double competitor_single_use = 0;
    double average_cpp_future = 0;
    double average_service_cost_future = 0;
    double average_capital_future = 0;
    double average_cleaning_reprocessing_future = 0;
    double average_single_use_future = 0;
    double future_digita_qn = 0;
    double future_fiber_z4 = 0;
    double future_single_use = 0;
    std::string pdf_id;
    std::string user_email;
    std::string language;
    std::string date_time;
    std::string pdf_description;
    std::string pdf_name;
    std::string pdf_file;
    bool futureServiceCostEnabled = true;
    bool currentServiceCostEnabled = true;

    bool operator==(const SyncPDF&) const = default;
};

// Writes all 28 keys.
void to_json(nlohmann::json& out, const SyncPDF& form);
// All 28 keys are required with their JSON types (any JSON number for a number).
// Other keys are ignored.
Decoded<SyncPDF> decodeSyncPDF(std::string_view text);
