#include "service/ServiceReply.h"

#include <mutex>
#include <optional>

#include "platform/MainQueue.h"

namespace {

// What one call's completion has been called with, shared by its copies. A reply that
// comes first is the outcome at once; an error waits until the last copy goes, as the
// part of the reply that arrived may follow it.
class Gathered final {
public:
    explicit Gathered(ServiceReply::Completion completion) : completion(std::move(completion)) {}
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;

    ~Gathered() {
        if (handedOn) return;
        if (failure) {
            if (!failure->received) failure->received = reply;
            handOn(std::move(*failure));
        } else {
            handOn(ServiceError{ServiceReply::noAnswer, ServiceError::Kind::noAnswer});
        }
    }

    void called(std::shared_ptr<ResponseProtocol> response, std::optional<ServiceError> error) {
        std::lock_guard lock(mutex);
        if (handedOn) return;
        if (error && !failure) failure = std::move(error);
        if (!response || reply) return;
        reply = std::move(response);
        if (!failure) handOn(reply);
    }

private:
    // Posted, never run here: this may be the middle of the caller's own call.
    void handOn(ServiceReply::Outcome outcome) {
        handedOn = true;
        MainQueue::post([completion = std::move(completion), outcome = std::move(outcome)] {
            if (completion) completion(outcome);
        });
    }

    std::mutex mutex;
    ServiceReply::Completion completion;
    std::optional<ServiceError> failure;
    std::shared_ptr<ResponseProtocol> reply;
    bool handedOn = false;
};

}  // namespace

ServiceCompletion ServiceReply::once(Completion completion) {
    auto gathered = std::make_shared<Gathered>(std::move(completion));
    return
        [gathered](std::shared_ptr<ResponseProtocol> response, std::optional<ServiceError> error) {
            gathered->called(std::move(response), std::move(error));
        };
}

void ServiceReply::request(ServiceProtocol& service, std::shared_ptr<RequestProtocol> request,
                           Completion completion) {
    service.request(std::move(request), once(std::move(completion)));
}

void ServiceReply::sendJSON(ServiceProtocol& service, std::shared_ptr<RequestProtocol> request,
                            const nlohmann::json& record, Completion completion) {
    service.sendJSON(std::move(request), record, once(std::move(completion)));
}
