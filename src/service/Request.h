#pragma once

#include "service/RequestProtocol.h"

// One call to the service: a route and a method. The client keeps it alive until
// the call's completion has run and hands it back with the reply.
class Request final : public RequestProtocol {
public:
    Request(EndPointRouter route, HTTPMethod method) : router(std::move(route)), method(method) {}

    const EndPointRouter& route() const override { return router; }
    HTTPMethod httpMethod() const override { return method; }

private:
    EndPointRouter router;
    HTTPMethod method;
};
