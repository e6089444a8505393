#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "service/RequestProtocol.h"
#include "service/ResponseProtocol.h"
#include "service/ServiceError.h"

using ServiceCompletion =
    std::function<void(std::shared_ptr<ResponseProtocol>, std::optional<ServiceError>)>;

// The service client as view models hold it. Replies with a body of `request`
// and every probe result arrive on the main queue; transport errors of `request`
// and every outcome of `sendJSON` arrive on the HTTP client's thread. A reply cut
// off by a transport error calls back twice: the error first, then the part of the
// body that arrived, as a reply. View models call it through ServiceReply, which
// turns that into one outcome.
class ServiceProtocol {
public:
    virtual ~ServiceProtocol() = default;
    virtual void request(std::shared_ptr<RequestProtocol> request,
                         ServiceCompletion completion) = 0;
    virtual void sendJSON(std::shared_ptr<RequestProtocol> request, const nlohmann::json& record,
                          ServiceCompletion completion) = 0;
    virtual void checkConnectivity(std::function<void(bool)> completion) = 0;
};
