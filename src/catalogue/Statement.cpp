/*
 * Wraps one prepared SQLite statement and finalizes its handle when the Statement is destroyed.
 * Binding, stepping and reading columns map one to one onto sqlite3 calls, and an empty optional
 * binds NULL. reset both rewinds the statement and clears its values, so a cached statement starts
 * clean.
 */
#include "catalogue/Statement.h"

#include <sqlite3.h>

Statement::~Statement() {
    sqlite3_finalize(handle);
}

void Statement::bindInteger(int parameter, std::int64_t value) {
    sqlite3_bind_int64(handle, parameter, value);
}

void Statement::bindReal(int parameter, double value) {
    sqlite3_bind_double(handle, parameter, value);
}

void Statement::bindText(int parameter, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call. The
    // explicit length means the view need not be NUL-terminated.
    sqlite3_bind_text64(handle, parameter, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bindText(int parameter, const std::optional<std::string>& text) {
    if (text) {
        bindText(parameter, std::string_view(*text));
    } else {
        sqlite3_bind_null(handle, parameter);
    }
}

void Statement::bindInteger(int parameter, const std::optional<std::int64_t>& value) {
    if (value) {
        bindInteger(parameter, *value);
    } else {
        sqlite3_bind_null(handle, parameter);
    }
}

// Every result code other than a row or done, busy included, comes back as failed.
Statement::Step Statement::step() {
    switch (sqlite3_step(handle)) {
        case SQLITE_ROW:
            return Step::row;
        case SQLITE_DONE:
            return Step::done;
        default:
            return Step::failed;
    }
}

void Statement::reset() {
    sqlite3_reset(handle);
    // sqlite3_reset alone keeps the bound values. Clearing them means a later use that skips a
    // parameter gets NULL instead of the previous value.
    sqlite3_clear_bindings(handle);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(handle, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(handle, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(handle, column);
}

std::string Statement::text(int column) const {
    // sqlite3_column_text gives a null pointer for a NULL column, and then sqlite3_column_bytes
    // gives 0, so the result is an empty string. The text call comes first so that the byte count
    // describes that same text.
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
    return std::string(characters ? characters : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(handle, column)));
}
