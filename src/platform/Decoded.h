#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of reading a record from JSON: the record, or why and where it failed.
// The path names the failing member from the outermost record down, such as
// "sections[1].rows[0].type"; it is empty when the record itself is at fault.
template <typename T>
class Decoded final {
public:
    Decoded(T value) : result(std::move(value)) {}

    static Decoded failure(std::string reason, std::string path = {}) {
        Decoded failed;
        failed.why = std::move(reason);
        failed.where = std::move(path);
        return failed;
    }

    explicit operator bool() const { return result.has_value(); }
    const T& value() const& { return *result; }
    T&& value() && { return std::move(*result); }

    const std::string& reason() const { return why; }
    const std::string& path() const { return where; }
    std::string describe() const { return where.empty() ? why : where + ": " + why; }

    // This failure as seen from the record that holds the failing value under `member`
    // ("type", "rows[2]").
    template <typename Outer>
    Decoded<Outer> within(const std::string& member) const {
        if (where.empty()) return Decoded<Outer>::failure(why, member);
        return Decoded<Outer>::failure(why, member + (where.front() == '[' ? "" : ".") + where);
    }

private:
    Decoded() = default;

    std::optional<T> result;
    std::string why;
    std::string where;
};
