#include "reports/ReportUpload.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "reports/PDFResponse.h"
#include "reports/ReportFigures.h"
#include "service/Request.h"

namespace {

// The last component of a path text; a text ending in "/" names the part before.
std::string lastPathComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

}  // namespace

SyncPDF ReportUpload::syncPayload(const User& record) {
    SyncPDF payload;
    ReportFigures::fill(payload, record.current, record.future);
    const std::string fileName = record.pdfURL.value_or("");
    payload.pdf_id = lastPathComponent(fileName);
    payload.user_email = record.email.value_or("");
    payload.language = record.countryID.value_or("");
    payload.date_time = record.pdfCreationDate.value_or("");
    payload.pdf_description = record.pdfDescription.value_or("");
    payload.pdf_name = record.pdfFileName.value_or("");
    payload.pdf_file = fileName;
    payload.futureServiceCostEnabled = true;
    payload.currentServiceCostEnabled = true;
    return payload;
}

std::optional<ValidationError> ReportUpload::failure(
    const std::shared_ptr<ResponseProtocol>& response, const std::optional<ServiceError>& error) {
    if (!response) {
        return ValidationError::custom(error ? error->description : std::string(notEncodable));
    }
    const auto reply = valueOrLogged(decodePDFResponse(response->data()), "PDFResponse");
    if (reply && reply->accepted()) return std::nullopt;
    return ValidationError::custom(std::string(invalidResponse));
}

void ReportUpload::send(ServiceProtocol& service, const SyncPDF& payload,
                        UploadCompletion completion) {
    service.sendJSON(
        std::make_shared<Request>(EndPointRouter::of(EndPointRouter::Case::syncPDF),
                                  HTTPMethod::POST),
        payload,
        [completion = std::move(completion)](std::shared_ptr<ResponseProtocol> response,
                                             std::optional<ServiceError> error) {
            auto failed = failure(response, error);
            // Not the file name: it carries the owner's address.
            if (failed) Log::write("Report upload not accepted: " + failed->payload().value_or(""));
            // sendJSON calls back on the HTTP client's thread.
            MainQueue::post([completion, failed = std::move(failed)] { completion(failed); });
        });
}
