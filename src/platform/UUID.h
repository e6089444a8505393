#pragma once

#include <string>

// Random (version 4) UUIDs, as upper-case text in the 8-4-4-4-12 form, for names that
// must not collide with anything made before them (a fresh download folder).
// Thread-safe.
class UUID final {
public:
    static std::string uuidString();
};
