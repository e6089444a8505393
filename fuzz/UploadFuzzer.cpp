// The report upload: the form sent (SyncPDF) and the service's reply (PDFResponse).
// Each input is read as both. A form that decodes with finite figures must come back
// the same after being written as the upload body; a reply that decodes must too,
// and counts as accepted only for status true with code 200.
#include <cmath>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "reports/PDFResponse.h"
#include "reports/SyncPDF.h"

namespace {

bool finite(const SyncPDF& form) {
    for (double figure :
         {form.average_cpp, form.average_service_cost, form.average_capital,
          form.average_cleaning_reprocessing, form.average_single_use, form.cases_per_month,
          form.velmora_digita_qn, form.velmora_fiber_z4, form.velmora_single_use,
          form.competitor_reusable, form.competitor_single_use, form.average_cpp_future,
          form.average_service_cost_future, form.average_capital_future,
          form.average_cleaning_reprocessing_future, form.average_single_use_future,
          form.future_digita_qn, form.future_fiber_z4, form.future_single_use}) {
        if (!std::isfinite(figure)) return false;
    }
    return true;
}

void checkForm(std::string_view bytes) {
    const auto form = decodeSyncPDF(bytes);
    // A figure past the range of a double reads as infinite, which JSON cannot carry;
    // what is done with such a figure is the report screen's business.
    if (!form || !finite(*form)) return;
    const auto body = nlohmann::json(*form).dump();
    const auto again = decodeSyncPDF(body);
    fuzz::require(again.has_value(), "a decoded form written out decodes");
    fuzz::require(*again == *form, "a form survives the upload body");
}

void checkReply(std::string_view bytes) {
    const auto reply = decodePDFResponse(bytes);
    if (!reply) return;
    fuzz::require(reply->accepted() == (reply->status && reply->code == 200),
                  "only status true with code 200 is accepted");
    const auto again = decodePDFResponse(nlohmann::json(*reply).dump());
    fuzz::require(again.has_value() && *again == *reply, "a reply survives writing out");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::text(data, size);
    checkForm(bytes);
    checkReply(bytes);
    return 0;
}
