#include "catalogue/Context.h"

#include "catalogue/EntitySql.h"
#include "catalogue/PersistentContainer.h"

Context::Context(PersistentContainer& container, StoreResult<std::unique_ptr<Connection>> opened)
    : container(&container) {
    if (auto* failure = std::get_if<StoreError>(&opened)) {
        openFailure = std::move(*failure);
    } else {
        connection = std::move(std::get<std::unique_ptr<Connection>>(opened));
    }
}

Context::Context(Context&& other) noexcept
    : container(other.container),
      connection(std::move(other.connection)),
      openFailure(std::move(other.openFailure)),
      pending(std::move(other.pending)) {}

Context::~Context() {
    if (connection) container->checkIn(std::move(connection));
}

std::optional<StoreError> Context::save() {
    if (pending.empty()) return std::nullopt;
    if (!connection) return openFailure;
    if (auto failure = connection->execute("BEGIN IMMEDIATE")) return failure;
    for (auto& change : pending) {
        if (auto failure = change(*connection)) {
            (void)connection->execute("ROLLBACK");
            return failure;
        }
    }
    if (auto failure = connection->execute("COMMIT")) {
        (void)connection->execute("ROLLBACK");
        return failure;
    }
    pending.clear();
    return std::nullopt;
}

std::optional<StoreError> Context::deleteUnreferenced(const EntityShape& entity) {
    if (!connection) return openFailure;
    return connection->execute(
        EntitySql::deleteUnreferencedStatement(entity, PersistentContainer::model()));
}

void Context::deleteUnreferencedAtSave(const EntityShape& entity) {
    pending.push_back([&entity](Connection& on) {
        return on.execute(
            EntitySql::deleteUnreferencedStatement(entity, PersistentContainer::model()));
    });
}
