/*
 * The concrete reply the service client builds: it holds the outcome class, the request it
 * answers, the body and the HTTP status, and hands each back unchanged.
 */
#pragma once

#include "service/ResponseProtocol.h"

class Response final : public ResponseProtocol {
public:
    /* With no status given, the reply counts as 200. */
    Response(ResponseType type, std::shared_ptr<RequestProtocol> request, std::string data,
             long status = 200)
        : kind(type), origin(std::move(request)), body(std::move(data)), status(status) {}

    ResponseType type() const override { return kind; }
    std::shared_ptr<RequestProtocol> request() const override { return origin; }
    const std::string& data() const override { return body; }
    long statusCode() const override { return status; }

private:
    ResponseType kind;
    std::shared_ptr<RequestProtocol> origin;
    std::string body;
    long status;
};
