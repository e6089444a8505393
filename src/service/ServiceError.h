#pragma once

#include <memory>
#include <string>

#include "service/ResponseProtocol.h"

// Why a call to the service brought no reply to judge.
struct ServiceError {
    enum class Kind {
        // No connection, unreachable host, TLS, a dropped or cut-off reply, no URL to send to.
        transport,
        // The client gave neither a reply nor an error: for an upload, a payload it could
        // not encode and did not send.
        noAnswer,
    };

    std::string description;
    Kind kind = Kind::transport;
    // The part of a reply that the client handed on after a transport error: all of it when
    // the connection broke after the last byte, so a caller that judges bodies may still
    // take it.
    std::shared_ptr<ResponseProtocol> received = nullptr;
};
