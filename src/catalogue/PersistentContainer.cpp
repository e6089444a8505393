#include "catalogue/PersistentContainer.h"

#include <cstdlib>

#include "catalogue/AnnualExchangeData.h"
#include "catalogue/EntitySql.h"
#include "catalogue/PriceData.h"
#include "catalogue/User.h"
#include "platform/Log.h"

namespace {

bool hasIndex(const EntityShape& entity) {
    for (const auto& attribute : entity.attributes) {
        if (attribute.indexing == EntityShape::Indexing::indexed) return true;
    }
    for (const auto& relation : entity.relations) {
        if (relation.indexing == EntityShape::Indexing::indexed) return true;
    }
    return false;
}

}  // namespace

const std::vector<const EntityShape*>& PersistentContainer::model() {
    static const std::vector<const EntityShape*> entities{
        &PriceData::entity().shape(),       &Headers::entity().shape(),
        &MatarialText::entity().shape(),    &Usage::entity().shape(),
        &ItemDescription::entity().shape(), &AnnualExchangeData::entity().shape(),
        &Tiers::entity().shape(),           &User::entity().shape(),
        &PDFCalculator::entity().shape()};
    return entities;
}

StoreResult<std::unique_ptr<PersistentContainer>> PersistentContainer::open(
    const std::filesystem::path& file) {
    auto opened = Connection::open(file);
    if (auto* failure = std::get_if<StoreError>(&opened)) return *failure;
    auto connection = std::move(std::get<std::unique_ptr<Connection>>(opened));
    std::unique_ptr<PersistentContainer> container(new PersistentContainer(file));
    if (auto failure = container->createSchema(*connection)) return *failure;
    connection->statisticsGeneration = container->statisticsGeneration;
    container->idle.push_back(std::move(connection));
    return container;
}

std::optional<StoreError> PersistentContainer::createSchema(Connection& connection) {
    std::string script = "BEGIN IMMEDIATE;";
    for (const auto* entity : model()) {
        for (const auto& statement : EntitySql::createStatements(*entity))
            script += statement + ";";
    }
    script += "COMMIT;";
    if (auto failure = connection.executeScript(script)) {
        (void)connection.executeScript("ROLLBACK;");
        return failure;
    }
    // A file without statistics (a new one) gets them now, so that refreshing them
    // later is a comparison with what is recorded.
    auto recorded = connection.prepare(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'sqlite_stat1'");
    if (auto* failure = std::get_if<StoreError>(&recorded)) return *failure;
    Statement& statement = *std::get<Statement*>(recorded);
    bool hasStatistics = false;
    {
        Statement::Reset reset(statement);
        if (statement.step() != Statement::Step::row) return connection.error("sqlite_stat1");
        hasStatistics = statement.integer(0) > 0;
    }
    if (!hasStatistics) return connection.execute("ANALYZE");
    return std::nullopt;
}

Context PersistentContainer::newBackgroundContext() {
    std::unique_ptr<Connection> connection;
    {
        std::lock_guard lock(poolMutex);
        if (!idle.empty()) {
            connection = std::move(idle.back());
            idle.pop_back();
        }
    }
    if (!connection) {
        auto opened = Connection::open(location);
        if (auto* failure = std::get_if<StoreError>(&opened)) return Context(*this, *failure);
        connection = std::move(std::get<std::unique_ptr<Connection>>(opened));
        connection->statisticsGeneration = statisticsGeneration;
    }
    if (const std::uint64_t current = statisticsGeneration;
        connection->statisticsGeneration != current) {
        // Loaded statistics stay as they were until reloaded.
        if (auto failure = connection->execute("ANALYZE sqlite_schema")) {
            Log::write("Store statistics not reloaded: " + failure->text());
        } else {
            connection->statisticsGeneration = current;
        }
    }
    return Context(*this, std::move(connection));
}

void PersistentContainer::checkIn(std::unique_ptr<Connection> connection, bool wrote) {
    if (wrote) {
        if (auto failure = refreshStatistics(*connection)) {
            Log::write("Store statistics not refreshed: " + failure->text());
        }
    }
    std::lock_guard lock(poolMutex);
    idle.push_back(std::move(connection));
}

std::optional<StoreError> PersistentContainer::refreshStatistics(Connection& connection) {
    bool analyzed = false;
    for (const auto* entity : model()) {
        if (!hasIndex(*entity)) continue;
        const std::string sql = "SELECT (SELECT count(*) FROM " + EntitySql::quoted(entity->name) +
                                "), (SELECT stat FROM sqlite_stat1 WHERE tbl = ?1 AND idx IS NOT "
                                "NULL LIMIT 1)";
        auto prepared = connection.prepare(sql);
        if (auto* failure = std::get_if<StoreError>(&prepared)) return *failure;
        Statement& statement = *std::get<Statement*>(prepared);
        long long counted = 0;
        long long recorded = 0;
        {
            Statement::Reset reset(statement);
            statement.bindText(1, std::string_view(entity->name));
            if (statement.step() != Statement::Step::row) return connection.error(sql);
            counted = statement.integer(0);
            if (!statement.isNull(1)) recorded = std::atoll(statement.text(1).c_str());
        }
        if (counted > 2 * recorded || 2 * counted < recorded) {
            if (auto failure = connection.execute("ANALYZE " + EntitySql::quoted(entity->name))) {
                return failure;
            }
            analyzed = true;
        }
    }
    if (analyzed) connection.statisticsGeneration = ++statisticsGeneration;
    return std::nullopt;
}
