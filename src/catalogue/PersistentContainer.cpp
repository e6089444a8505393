#include "catalogue/PersistentContainer.h"

#include "catalogue/AnnualExchangeData.h"
#include "catalogue/EntitySql.h"
#include "catalogue/PriceData.h"
#include "catalogue/User.h"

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
    VELMORA_TRY(connection, Connection::open(file));
    std::unique_ptr<PersistentContainer> container(new PersistentContainer(file));
    VELMORA_TRY(container->createSchema(*connection));
    container->idle.push_back(std::move(connection));
    return container;
}

StoreResult<void> PersistentContainer::createSchema(Connection& connection) {
    std::string script = "BEGIN IMMEDIATE;";
    for (const auto* entity : model()) {
        for (const auto& statement : EntitySql::createStatements(*entity))
            script += statement + ";";
    }
    script += "COMMIT;";
    if (auto created = connection.executeScript(script); !created) {
        (void)connection.executeScript("ROLLBACK;");
        return created;
    }
    return {};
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
        if (!opened) return Context(*this, std::move(opened));
        connection = std::move(opened).value();
    }
    return Context(*this, std::move(connection));
}

void PersistentContainer::checkIn(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(poolMutex);
    idle.push_back(std::move(connection));
}
