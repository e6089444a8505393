/*
 * Builds Condition values. An equality keeps its key path and value, with disjunction false; anyOf
 * keeps its alternatives, with an empty path.
 */
#include "catalogue/Condition.h"

Condition::Condition(std::string keyPath, Value value)
    : path(std::move(keyPath)), compared(std::move(value)) {}

Condition::Condition(std::vector<Condition> alternatives)
    : disjunction(true), members(std::move(alternatives)) {}

Condition Condition::equals(std::string keyPath, std::string text) {
    return Condition(std::move(keyPath), Value(std::move(text)));
}

// Copies the literal into a std::string and takes the text overload.
Condition Condition::equals(std::string keyPath, const char* text) {
    return equals(std::move(keyPath), std::string(text));
}

Condition Condition::anyOf(std::vector<Condition> alternatives) {
    return Condition(std::move(alternatives));
}
