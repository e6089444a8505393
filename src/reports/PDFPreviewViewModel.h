#pragma once

#include <functional>
#include <memory>

#include "service/ServiceProtocol.h"

// The preview screen's service work: whether the share button may be used, and the
// usage report sent after a share. It shows nothing.
//
// Started on the main thread; the probe's answer arrives on the main queue.
class PDFPreviewViewModel final {
public:
    explicit PDFPreviewViewModel(std::shared_ptr<ServiceProtocol> service);

    std::shared_ptr<ServiceProtocol> service;

    // Whether the service is reachable, from the connectivity probe.
    void checkShareAvailable(std::function<void(bool reachable)> completion);

    // After a probe of its own, when the service is reachable and someone is signed in,
    // tells the service that a report was shared ("share-pdf-data", the address as
    // stored). The reply is ignored.
    void sendShareAnalytics();
};
