#pragma once

#include <memory>
#include <string>

#include "service/RequestProtocol.h"
#include "service/ResponseType.h"

// A reply: its outcome class, the request it answers and the body, unchanged.
class ResponseProtocol {
public:
    virtual ~ResponseProtocol() = default;
    virtual ResponseType type() const = 0;
    virtual std::shared_ptr<RequestProtocol> request() const = 0;
    virtual const std::string& data() const = 0;
};
