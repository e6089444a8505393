#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/HttpTransport.h"
#include "platform/RunLoop.h"
#include "service/EndPointRouter.h"
#include "service/Service.h"

// The real service client, with a record of what it hands back: every call of a
// request's completion (which route, error or reply, on which thread), and how many
// exchanges the client still holds a completion of. A test waits for that to reach
// zero to know that no late call can come (settle).
class ObservedService final : public ServiceProtocol {
public:
    struct Delivery {
        EndPointRouter::Case route;
        bool error = false;  // with an error (and no reply)
        bool reply = false;  // with a reply
        bool onMainThread = false;
    };

    void request(std::shared_ptr<RequestProtocol> request, ServiceCompletion completion) override;
    void sendJSON(std::shared_ptr<RequestProtocol> request, const nlohmann::json& record,
                  ServiceCompletion completion) override;
    void checkConnectivity(std::function<void(bool)> completion) override;

    std::vector<Delivery> deliveries() const;
    int outstanding() const { return *held; }
    // Runs `loop` until the client holds no completion, then until the main queue is
    // empty: after it, nothing a call set off can still arrive. False when a completion
    // is still held when the loop's patience ends.
    bool settle(RunLoop& loop) const;

private:
    ServiceCompletion observed(EndPointRouter::Case route, ServiceCompletion completion);

    // Shared with the completions, which may outlive this object.
    struct Record {
        std::mutex mutex;
        std::vector<Delivery> delivered;
    };
    Service service{HttpTransport::shared()};
    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::shared_ptr<std::atomic<int>> held = std::make_shared<std::atomic<int>>(0);
};
