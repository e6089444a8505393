#pragma once

#include <memory>
#include <string>

#include "service/RequestProtocol.h"
#include "service/ResponseType.h"

// A reply: its outcome class, the request it answers, the body, unchanged, and
// its HTTP status.
class ResponseProtocol {
public:
    virtual ~ResponseProtocol() = default;
    virtual ResponseType type() const = 0;
    virtual std::shared_ptr<RequestProtocol> request() const = 0;
    virtual const std::string& data() const = 0;
    // The HTTP status the reply came with; callers that judge replies by it (the
    // catalogue download) read it, the others judge the body alone.
    virtual long statusCode() const = 0;
};
