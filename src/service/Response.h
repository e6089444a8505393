#pragma once

#include "service/ResponseProtocol.h"

class Response final : public ResponseProtocol {
public:
    Response(ResponseType type, std::shared_ptr<RequestProtocol> request, std::string data)
        : kind(type), origin(std::move(request)), body(std::move(data)) {}

    ResponseType type() const override { return kind; }
    std::shared_ptr<RequestProtocol> request() const override { return origin; }
    const std::string& data() const override { return body; }

private:
    ResponseType kind;
    std::shared_ptr<RequestProtocol> origin;
    std::string body;
};
