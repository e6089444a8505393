#pragma once

#include <string>

#include "platform/HttpResponse.h"

// An exchange that failed below HTTP: no connection, TLS, a reply cut off, a time-out, a
// body over the limit, no engine.
struct HttpError {
    std::string description;
    // What arrived before the failure: the status and headers, if any, and the part of the
    // body that came (nothing of a body over the limit). A reply cut off after its last
    // byte has its whole body here.
    HttpResponse received = {};
};
