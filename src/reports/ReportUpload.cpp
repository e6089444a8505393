#include "reports/ReportUpload.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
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

ReportUpload::Uploaded ReportUpload::judged(const ServiceReply::Outcome& reply) {
    const auto response = reply ? *reply : reply.error().received;
    if (!response) {
        return ValidationError::custom(reply.error().kind == ServiceError::Kind::transport
                                           ? reply.error().description
                                           : std::string(notEncodable));
    }
    const auto decoded = valueOrLogged(decodePDFResponse(response->data()), "PDFResponse");
    if (decoded && decoded->accepted()) return {};
    return ValidationError::custom(std::string(invalidResponse));
}

void ReportUpload::send(ServiceProtocol& service, const SyncPDF& payload,
                        UploadCompletion completion) {
    ServiceReply::sendJSON(service,
                           std::make_shared<Request>(
                               EndPointRouter::of(EndPointRouter::Case::syncPDF), HTTPMethod::POST),
                           payload,
                           [completion = std::move(completion)](ServiceReply::Outcome reply) {
                               auto uploaded = judged(reply);
                               // Not the file name: it carries the owner's address.
                               if (!uploaded) {
                                   Log::write("Report upload not accepted: " +
                                              uploaded.error().payload().value_or(""));
                               }
                               completion(std::move(uploaded));
                           });
}
