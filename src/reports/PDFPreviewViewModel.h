#pragma once

#include <functional>
#include <memory>

#include "platform/UserDefaults.h"
#include "reports/ExportFolder.h"
#include "service/ServiceProtocol.h"

// The preview screen's service work: whether the share button may be used, and the
// usage report sent after a share. It shows nothing.
//
// Started on the main thread; the probe's answer arrives on the main queue.
class PDFPreviewViewModel final {
public:
    // `defaults` hold the signed-in user's record.
    PDFPreviewViewModel(std::shared_ptr<ServiceProtocol> service, UserDefaults& defaults);

    std::shared_ptr<ServiceProtocol> service;

    // Whether the service is reachable, from the connectivity probe.
    void checkShareAvailable(std::function<void(bool reachable)> completion);

    // After a probe of its own, when the service is reachable and someone is signed in,
    // tells the service that a report was shared ("share-pdf-data", the address as
    // stored). The reply is ignored.
    void sendShareAnalytics();

    // Where a copy of the report is saved from the share menu.
    ExportFolder copyFolder() const {
        return ExportFolder(defaults, ExportFolder::lastCopyFolderKey);
    }

private:
    UserDefaults& defaults;
};
