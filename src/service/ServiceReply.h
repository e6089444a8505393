#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/Result.h"
#include "service/ServiceProtocol.h"

// Where the service client hands its outcomes to the view models: one call, one Result,
// handed over exactly once, on the main queue.
//
// The client's own completion keeps the habit of the service it stands for: a transport
// error on the client's thread, then perhaps the part of the reply that arrived, as a
// reply on the main queue; a payload it cannot encode, as neither; a completion let go
// without a call. Nothing past this adapter sees that habit:
//   a reply first                -> the reply, at once; later calls are ignored;
//   an error, then maybe a reply -> the error, carrying that reply as `received`, once
//                                   the client has let go of the completion;
//   neither, or no call at all   -> a `noAnswer` error, once it has let go of it.
class ServiceReply final {
public:
    using Outcome = Result<std::shared_ptr<ResponseProtocol>, ServiceError>;
    using Completion = std::function<void(Outcome)>;

    static constexpr const char* noAnswer = "the service gave neither a reply nor an error";

    static void request(ServiceProtocol& service, std::shared_ptr<RequestProtocol> request,
                        Completion completion);
    static void sendJSON(ServiceProtocol& service, std::shared_ptr<RequestProtocol> request,
                         const nlohmann::json& record, Completion completion);

    // The client's completion that gathers its calls into `completion`'s one outcome.
    static ServiceCompletion once(Completion completion);
};
