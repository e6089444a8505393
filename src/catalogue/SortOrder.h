#pragma once

#include <string>

// One sort order of a store fetch: a key path, as in Condition, and a direction.
struct SortOrder final {
    enum class Direction { ascending, descending };

    std::string keyPath;
    Direction direction = Direction::ascending;

    bool operator==(const SortOrder&) const = default;
};
