/*
 * Runs a context's work on its connection. The constructor keeps either the opened connection or
 * the failure that later store calls return. save replays the queued changes in one transaction
 * and rolls back at the first failure. The destructor hands the connection back to the container's
 * pool.
 */
#include "catalogue/Context.h"

#include "catalogue/EntitySql.h"
#include "catalogue/PersistentContainer.h"
#include "platform/Log.h"

Context::Context(PersistentContainer& container, StoreResult<std::unique_ptr<Connection>> opened)
    : container(&container) {
    if (opened) {
        connection = std::move(opened).value();
    } else {
        openFailure = std::move(opened).error();
    }
}

// Takes the connection along, so only the moved-to context checks it back in.
Context::Context(Context&& other) noexcept
    : container(other.container),
      connection(std::move(other.connection)),
      openFailure(std::move(other.openFailure)),
      pending(std::move(other.pending)) {}

Context::~Context() {
    if (connection) container->checkIn(std::move(connection));
}

StoreResult<void> Context::save() {
    // With nothing queued, save succeeds without touching the connection, even one that failed to
    // open.
    if (pending.empty()) return {};
    if (!connection) return *openFailure;
    // IMMEDIATE takes the write lock at once, so a competing writer is waited on through the busy
    // timeout here.
    VELMORA_TRY(connection->execute("BEGIN IMMEDIATE"));
    for (auto& change : pending) {
        if (auto changed = change(*connection); !changed) {
            (void)connection->execute("ROLLBACK");
            return changed;
        }
    }
    if (auto committed = connection->execute("COMMIT"); !committed) {
        (void)connection->execute("ROLLBACK");
        return committed;
    }
    // Cleared only after COMMIT succeeds, so a failed save leaves every change queued.
    pending.clear();
    return {};
}

void Context::readOneVersion(const std::function<void(Context&)>& reads) {
    // A deferred transaction takes its snapshot at the first read and keeps it to the end.
    bool began = false;
    if (connection) {
        const auto begun = connection->execute("BEGIN");
        if (!begun) Log::write("Context: reading without one version: " + begun.error().text());
        began = bool(begun);
    }
    reads(*this);
    // Only a transaction that began is ended; a failed COMMIT is rolled back so the connection is
    // not left inside it.
    if (began) {
        if (const auto ended = connection->execute("COMMIT"); !ended) {
            Log::write("Context: ending a read: " + ended.error().text());
            (void)connection->execute("ROLLBACK");
        }
    }
}

StoreResult<void> Context::deleteUnreferenced(const EntityShape& entity) {
    if (!connection) return *openFailure;
    return connection->execute(
        EntitySql::deleteUnreferencedStatement(entity, PersistentContainer::model()));
}

void Context::deleteUnreferencedAtSave(const EntityShape& entity) {
    // Captures the entity by reference, so it has to outlive the save.
    pending.push_back([&entity](Connection& on) {
        return on.execute(
            EntitySql::deleteUnreferencedStatement(entity, PersistentContainer::model()));
    });
}
