#pragma once

#include "service/ServiceProtocol.h"

class HttpTransport;

// Sends requests to the maker's service through the HTTP client it is given, which
// outlives it. It keeps no state; the status code of a reply is never examined, only its
// body.
class Service final : public ServiceProtocol {
public:
    explicit Service(HttpTransport& transport) : transport(transport) {}

    void request(std::shared_ptr<RequestProtocol> request, ServiceCompletion completion) override;
    void sendJSON(std::shared_ptr<RequestProtocol> request, const nlohmann::json& record,
                  ServiceCompletion completion) override;
    void checkConnectivity(std::function<void(bool)> completion) override;

private:
    HttpTransport& transport;
};
