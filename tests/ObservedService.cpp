#include "ObservedService.h"

#include "platform/MainQueue.h"

namespace {

// Held by one completion and its copies; the last copy to go counts the exchange out.
class Hold final {
public:
    explicit Hold(std::shared_ptr<std::atomic<int>> count) : count(std::move(count)) {
        ++*this->count;
    }
    ~Hold() { --*count; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    std::shared_ptr<std::atomic<int>> count;
};

}  // namespace

ServiceCompletion ObservedService::observed(EndPointRouter::Case route,
                                            ServiceCompletion completion) {
    // The caller's completion goes before the hold, so that whatever its end sets off (an
    // outcome posted to the main queue) is under way before the exchange is counted out.
    struct Held {
        std::shared_ptr<Hold> hold;
        ServiceCompletion completion;
    };
    auto owned = std::make_shared<Held>(Held{std::make_shared<Hold>(held), std::move(completion)});
    return [record = record, route, owned](std::shared_ptr<ResponseProtocol> response,
                                           std::optional<ServiceError> error) {
        {
            std::lock_guard lock(record->mutex);
            record->delivered.push_back(
                {route, error.has_value(), response != nullptr, MainQueue::isMainThread()});
        }
        owned->completion(std::move(response), std::move(error));
    };
}

void ObservedService::request(std::shared_ptr<RequestProtocol> request,
                              ServiceCompletion completion) {
    const auto route = request->route().route();
    service.request(std::move(request), observed(route, std::move(completion)));
}

void ObservedService::sendJSON(std::shared_ptr<RequestProtocol> request,
                               const nlohmann::json& record, ServiceCompletion completion) {
    const auto route = request->route().route();
    service.sendJSON(std::move(request), record, observed(route, std::move(completion)));
}

void ObservedService::checkConnectivity(std::function<void(bool)> completion) {
    service.checkConnectivity(
        [hold = std::make_shared<Hold>(held), completion = std::move(completion)](bool reachable) {
            completion(reachable);
        });
}

bool ObservedService::settle(RunLoop& loop) const {
    const bool settled = loop.runUntil([this] { return outstanding() == 0; });
    loop.drain();
    return settled;
}

std::vector<ObservedService::Delivery> ObservedService::deliveries() const {
    std::lock_guard lock(record->mutex);
    return record->delivered;
}
