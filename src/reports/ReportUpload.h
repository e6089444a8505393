#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "catalogue/User.h"
#include "reports/SyncPDF.h"
#include "service/ServiceProtocol.h"
#include "session/ValidationError.h"

// One report's upload: the payload made from its stored record, the request that
// carries it, and the test of the service's reply. It keeps no state and shows
// nothing. send's completion runs on the main queue.
class ReportUpload final {
public:
    static constexpr const char* invalidResponse = "Invalid Response";
    // Why a report was not sent when its payload cannot be encoded (a figure that is
    // infinite or not a number, which JSON cannot carry), as logged; the user is told
    // the text of `notEncodableKey` in their language.
    static constexpr const char* notEncodable =
        "This report cannot be sent: one of its figures is not a number.";
    static constexpr const char* notEncodableKey = "PDF.Sync.NotEncodable";

    // Nothing when accepted, else why not.
    using UploadCompletion = std::function<void(std::optional<ValidationError> failure)>;

    // The stored record as the service wants it: figures of an absent part are 0 and
    // absent texts empty; "language" is the saved country's code, "pdf_id" the last
    // path component of `pdfURL` and "pdf_file" `pdfURL` itself; both flags true.
    static SyncPDF syncPayload(const User& record);

    // Accepted exactly when the reply has a body that decodes as a PDFResponse with
    // status true and code 200. Without a body the failure carries the transport
    // error's text; with neither body nor error the payload could not be encoded and
    // nothing was sent (notEncodable); otherwise it is "Invalid Response".
    static std::optional<ValidationError> failure(const std::shared_ptr<ResponseProtocol>& response,
                                                  const std::optional<ServiceError>& error);

    // POSTs the payload to "save-pdf-data". When the route makes no valid URL nothing is
    // sent and the completion never runs (it is dropped).
    static void send(ServiceProtocol& service, const SyncPDF& payload, UploadCompletion completion);
};
