#pragma once

#include <functional>
#include <memory>

#include "catalogue/User.h"
#include "platform/Result.h"
#include "platform/TextKey.h"
#include "reports/SyncPDF.h"
#include "service/ServiceProtocol.h"
#include "service/ServiceReply.h"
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
    static constexpr const char* notEncodableKey = TextKey::pDFSyncNotEncodable;

    // Accepted, or why not.
    using Uploaded = Result<void, ValidationError>;
    using UploadCompletion = std::function<void(Uploaded)>;

    // The stored record as the service wants it: figures of an absent part are 0 and
    // absent texts empty; "language" is the saved country's code, "pdf_id" the last
    // path component of `pdfURL` and "pdf_file" `pdfURL` itself; both flags true.
    static SyncPDF syncPayload(const User& record);

    // Accepted exactly when the reply has a body that decodes as a PDFResponse with
    // status true and code 200; the part of a reply cut off by a transport error is judged
    // the same way, as it may have come whole. Without a body the failure carries the
    // transport error's text; when the client gave neither body nor error the payload
    // could not be encoded and nothing was sent (notEncodable); otherwise it is
    // "Invalid Response".
    static Uploaded judged(const ServiceReply::Outcome& reply);

    // POSTs the payload to "save-pdf-data"; the completion runs once, on the main queue.
    static void send(ServiceProtocol& service, const SyncPDF& payload, UploadCompletion completion);
};
