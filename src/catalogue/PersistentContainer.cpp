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
    auto opened = Connection::open(file);
    if (auto* failure = std::get_if<StoreError>(&opened)) return *failure;
    auto connection = std::move(std::get<std::unique_ptr<Connection>>(opened));
    std::unique_ptr<PersistentContainer> container(new PersistentContainer(file));
    if (auto failure = container->createSchema(*connection)) return *failure;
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
    }
    return Context(*this, std::move(connection));
}

void PersistentContainer::checkIn(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(poolMutex);
    idle.push_back(std::move(connection));
}
