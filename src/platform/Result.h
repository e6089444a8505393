#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// An error on its way into a Result. Needed only where the value and the error have
// the same type; elsewhere a function returns the error itself.
template <typename E>
struct Failure final {
    E error;
};
template <typename E>
Failure(E) -> Failure<E>;

// The outcome of an operation that can fail: its value, or the error that says why. Every
// failure that crosses a function boundary travels as one of these (the store's
// StoreResult, the decoders' Decoded); a caller that only hands the failure on uses
// VELMORA_TRY. Result<void, E> is the outcome of an operation that has no value.
//
// value() and error() may only be asked of the side the result holds.
template <typename T, typename E>
class [[nodiscard]] Result final {
public:
    using Value = T;
    using Error = E;

    Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) requires(!std::is_same_v<T, E>)
        : state(std::in_place_index<1>, std::move(error)) {}
    template <typename F>
    requires std::convertible_to<F, E> Result(Failure<F> failure)
        : state(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool has_value() const { return state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(state); }
    const T& value() const& { return std::get<0>(state); }
    T&& value() && { return std::get<0>(std::move(state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & { return std::get<1>(state); }
    const E& error() const& { return std::get<1>(state); }
    E&& error() && { return std::get<1>(std::move(state)); }

    template <typename U>
    T value_or(U&& fallback) const& {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    // The value turned by `transform`, or this failure as it is.
    template <typename Transform>
    auto map(Transform&& transform) const& -> Result<std::invoke_result_t<Transform, const T&>, E> {
        if (!has_value()) return Failure{error()};
        return std::forward<Transform>(transform)(value());
    }

    // The value, or nothing.
    std::optional<T> ok() const& { return has_value() ? std::optional<T>(value()) : std::nullopt; }

private:
    std::variant<T, E> state;
};

template <typename E>
class [[nodiscard]] Result<void, E> final {
public:
    using Value = void;
    using Error = E;

    Result() = default;
    Result(E error) : failure(std::move(error)) {}
    template <typename F>
    requires std::convertible_to<F, E> Result(Failure<F> failed)
        : failure(E(std::move(failed.error))) {}

    bool has_value() const { return !failure.has_value(); }
    explicit operator bool() const { return has_value(); }
    void value() const {}

    E& error() & { return *failure; }
    const E& error() const& { return *failure; }
    E&& error() && { return std::move(*failure); }

private:
    std::optional<E> failure;
};

// Returns early with the failure of a Result-valued expression from a function that
// returns a Result with the same error type:
//   VELMORA_TRY(statement, connection.prepare(sql));  // declares `statement`, the value
//   VELMORA_TRY(connection.execute(sql));             // for a Result<void, E>
#define VELMORA_TRY(...) \
    VELMORA_TRY_PICK(__VA_ARGS__, VELMORA_TRY_BIND, VELMORA_TRY_CHECK, )(__VA_ARGS__)

#define VELMORA_TRY_PICK(first, second, chosen, ...) chosen
#define VELMORA_TRY_JOIN(a, b) VELMORA_TRY_JOIN_AGAIN(a, b)
#define VELMORA_TRY_JOIN_AGAIN(a, b) a##b
#define VELMORA_TRY_NAME VELMORA_TRY_JOIN(velmoraTried, __LINE__)

#define VELMORA_TRY_CHECK(expression)                              \
    if (auto VELMORA_TRY_NAME = (expression); !VELMORA_TRY_NAME) { \
        return ::Failure{std::move(VELMORA_TRY_NAME).error()};     \
    }                                                              \
    static_assert(true, "VELMORA_TRY needs a semicolon")

#define VELMORA_TRY_BIND(variable, expression)                                    \
    auto VELMORA_TRY_NAME = (expression);                                         \
    if (!VELMORA_TRY_NAME) return ::Failure{std::move(VELMORA_TRY_NAME).error()}; \
    auto variable = std::move(VELMORA_TRY_NAME).value()
