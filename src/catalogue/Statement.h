#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

// One prepared SQLite statement, owned by the connection that prepared it and
// reused from its cache. A user binds, steps, and holds a Reset for the span of the
// use so that the statement goes back clean (no open read, no bound values).
class Statement final {
public:
    enum class Step { row, done, failed };

    class Reset final {
    public:
        explicit Reset(Statement& statement) : statement(statement) {}
        ~Reset() { statement.reset(); }
        Reset(const Reset&) = delete;
        Reset& operator=(const Reset&) = delete;

    private:
        Statement& statement;
    };

    explicit Statement(sqlite3_stmt* handle) : handle(handle) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, columns from 0, as in SQLite.
    void bindInteger(int parameter, std::int64_t value);
    void bindReal(int parameter, double value);
    void bindText(int parameter, std::string_view text);
    void bindText(int parameter, const std::optional<std::string>& text);
    void bindInteger(int parameter, const std::optional<std::int64_t>& value);

    Step step();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* handle;
};
