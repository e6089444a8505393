#include "catalogue/Connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "catalogue/TextDigest.h"
#include "platform/FileLocations.h"

namespace {

// Long enough for another connection's save to finish; saves are short.
constexpr int busyTimeoutMilliseconds = 10000;

// WAL lets readers go on while a save runs; NORMAL syncs at checkpoints only, which
// keeps the file consistent after a crash and makes a save per row affordable.
// Such a save writes every page it touched to the WAL, so small pages keep it
// cheap (a price row with its title copies touches about eight); the checkpoint
// interval keeps the default's 4 MiB of WAL. The page size applies to new files.
constexpr const char* connectionSetup =
    "PRAGMA page_size = 1024; PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 4000; "
    "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = OFF;";

void textDigest(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]));
    sqlite3_result_int64(context, TextDigest::of(std::string_view(text, size)));
}

// SQLite makes a new store file readable by all (0644 less the umask) and gives its
// journal, WAL and shared-memory files the mode of the store file. Made here for its user
// alone first, they all are; files an older version left open are narrowed.
void makePrivate(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = file.string() + suffix;
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (*suffix ? 0 : O_CREAT);
        const int fd = ::open(name.c_str(), flags, FileLocations::privateFileMode);
        if (fd < 0) continue;  // none yet, or SQLite will say what is wrong
        FileLocations::narrowFile(fd);
        ::close(fd);
    }
}

}  // namespace

StoreResult<std::unique_ptr<Connection>> Connection::open(const std::filesystem::path& file) {
    makePrivate(file);
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Connection> connection(new Connection(handle));
    if (code != SQLITE_OK) {
        if (!handle)
            return StoreError{sqlite3_errstr(code), "{code = " + std::to_string(code) + "}", code};
        return connection->error("open " + file.string());
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    sqlite3_create_function_v2(handle, TextDigest::sqlFunction, 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               textDigest, nullptr, nullptr, nullptr);
    VELMORA_TRY(connection->executeScript(connectionSetup));
    return connection;
}

Connection::~Connection() {
    statements.clear();  // statements must be finalized before the handle closes
    sqlite3_close_v2(handle);
}

StoreResult<Statement*> Connection::prepare(const std::string& sql) {
    if (auto found = statements.find(sql); found != statements.end()) return found->second.get();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(handle, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
        return error(sql);
    }
    auto& statement = statements[sql];
    statement = std::make_unique<Statement>(prepared);
    return statement.get();
}

StoreResult<void> Connection::execute(const std::string& sql) {
    VELMORA_TRY(statement, prepare(sql));
    Statement::Reset reset(*statement);
    while (true) {
        switch (statement->step()) {
            case Statement::Step::row:
                break;
            case Statement::Step::done:
                return {};
            case Statement::Step::failed:
                return error(sql);
        }
    }
}

StoreResult<void> Connection::executeScript(const std::string& sql) {
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return error(sql);
    }
    return {};
}

StoreError Connection::error(std::string_view sql) const {
    return StoreError{sqlite3_errmsg(handle),
                      "{code = " + std::to_string(sqlite3_extended_errcode(handle)) +
                          "; statement = " + std::string(sql) + "}",
                      sqlite3_extended_errcode(handle)};
}

std::int64_t Connection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(handle);
}

std::int64_t Connection::changes() const {
    return sqlite3_changes64(handle);
}
