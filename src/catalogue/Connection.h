#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue/Statement.h"
#include "catalogue/StoreError.h"

struct sqlite3;

// One SQLite connection to the store file, in WAL mode with a busy timeout, so that
// connections of other threads read while one writes. It keeps its prepared
// statements by SQL text. Used by one thread at a time: a context holds it for its
// lifetime and hands it back to the container's pool.
class Connection final {
public:
    static StoreResult<std::unique_ptr<Connection>> open(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A cached statement for `sql`; the pointer lives as long as the connection.
    StoreResult<Statement*> prepare(const std::string& sql);
    // Runs one statement without parameters, through the cache.
    StoreResult<void> execute(const std::string& sql);
    // Runs several statements at once, uncached.
    StoreResult<void> executeScript(const std::string& sql);
    // The connection's last failure, naming the statement that met it.
    StoreError error(std::string_view sql) const;

    std::int64_t lastInsertRowid() const;
    std::int64_t changes() const;

private:
    explicit Connection(sqlite3* handle) : handle(handle) {}

    sqlite3* handle;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements;
};
