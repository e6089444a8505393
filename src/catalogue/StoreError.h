#pragma once

#include <string>

#include "platform/Result.h"

// A failure of the store as SQLite reported it. `description` is SQLite's message;
// `detail` carries the result code and the statement, the part the log lines call
// the error's detail dictionary.
struct StoreError final {
    std::string description;
    std::string detail;
    // SQLite's extended result code, 0 when the failure is not SQLite's.
    int code = 0;

    std::string text() const { return detail.empty() ? description : description + ", " + detail; }
};

// The value of a store operation, or why the operation failed; StoreResult<void> for an
// operation without a value.
template <class Value>
using StoreResult = Result<Value, StoreError>;
