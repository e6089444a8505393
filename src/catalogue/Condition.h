#pragma once

#include <concepts>
#include <string>
#include <variant>
#include <vector>

// One condition of a store fetch, as a value: the equality of a key path with a
// text or a boolean, or a disjunction of conditions. A key path names an attribute
// of the fetched entity ("email") or goes through to-one relations to one
// ("header.title"). Values always reach SQLite as bound parameters, so a text is
// only ever compared, whatever it holds.
class Condition final {
public:
    using Value = std::variant<std::string, bool>;

    static Condition equals(std::string keyPath, std::string text);
    static Condition equals(std::string keyPath, const char* text);
    // Only a real bool: a number or a pointer does not turn into a flag here.
    template <std::same_as<bool> Flag>
    static Condition equals(std::string keyPath, Flag flag) {
        return Condition(std::move(keyPath), Value(flag));
    }
    // Holds when any of `alternatives` holds; never when there are none.
    static Condition anyOf(std::vector<Condition> alternatives);

    bool isDisjunction() const { return disjunction; }
    const std::string& keyPath() const { return path; }
    const Value& value() const { return compared; }
    const std::vector<Condition>& alternatives() const { return members; }

    bool operator==(const Condition&) const = default;

private:
    Condition(std::string keyPath, Value value);
    explicit Condition(std::vector<Condition> alternatives);

    bool disjunction = false;
    std::string path;
    Value compared;
    std::vector<Condition> members;
};
