#pragma once

#include <string>

// A transport failure: no connection, unreachable host, TLS, a dropped reply.
struct ServiceError {
    std::string description;
};
