#pragma once

#include "service/EndPointRouter.h"
#include "service/HTTPMethod.h"

// What the service client needs of a request.
class RequestProtocol {
public:
    virtual ~RequestProtocol() = default;
    virtual const EndPointRouter& route() const = 0;
    virtual HTTPMethod httpMethod() const = 0;
};
