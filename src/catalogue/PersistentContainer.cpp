/*
 * Opens the catalogue store and lends SQLite connections to contexts. open applies the schema
 * through the first connection, then keeps it as the first idle one. openOrStartAfresh moves a
 * file that is not a store aside and opens an empty store in its place. It records the move in the
 * user defaults until takeMovedAsideNotice consumes it. newBackgroundContext takes an idle
 * connection or opens a new one, and checkIn returns it to the pool.
 */
#include "catalogue/PersistentContainer.h"

#include "catalogue/AnnualExchangeData.h"
#include "catalogue/PriceData.h"
#include "catalogue/StoreSchema.h"
#include "catalogue/User.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <sqlite3.h>

namespace {

// Failures that say the file is not a store, as opposed to one that is busy or
// cannot be reached (which moving aside would not mend, and would hide).
bool notAStore(const StoreError& error) {
    // The low byte is the primary result code, so extended codes such as SQLITE_CORRUPT_VTAB count
    // as their primary one.
    const int primary = error.code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
    VELMORA_TRY(connection, Connection::open(file));
    std::unique_ptr<PersistentContainer> container(new PersistentContainer(file));
    // The schema goes through the first connection before it enters the pool; if it fails, the
    // container and the connection are dropped.
    VELMORA_TRY(StoreSchema::apply(*connection, model()));
    container->idle.push_back(std::move(connection));
    return container;
}

StoreResult<std::unique_ptr<PersistentContainer>> PersistentContainer::openOrStartAfresh(
    const std::filesystem::path& file, UserDefaults& defaults) {
    auto opened = open(file);
    // Successes and failures like a busy or unreachable file are returned as is; only files that
    // are not a store are moved.
    if (opened || !notAStore(opened.error())) return opened;
    const StoreError failure = opened.error();
    // Every store found unopenable is kept, none over an earlier one.
    const auto moved =
        AtomicFile::moveToFreeName(file, AtomicFile::copiesOf(file.string() + ".unopenable"));
    // If no free name is found, the file stays where it is and the first open failure is returned.
    if (!moved) return opened;
    const std::filesystem::path& aside = moved.value();
    // The journal files move with the store so none is left beside the fresh one; a missing one is
    // ignored.
    for (const char* journal : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::rename(file.string() + journal, aside.string() + journal, ignored);
    }
    Log::write("Store " + file.string() + " cannot be opened (" + failure.text() +
               "), starting empty; kept as " + aside.string());
    // The flag is set before reopening, so the notice is kept even when that open fails.
    defaults.setBool(movedAsideKey, true);
    return open(file);
}

bool PersistentContainer::takeMovedAsideNotice(UserDefaults& defaults) {
    if (!defaults.boolValue(movedAsideKey).value_or(false)) return false;
    defaults.removeObject(movedAsideKey);
    return true;
}

Context PersistentContainer::newBackgroundContext() {
    std::unique_ptr<Connection> connection;
    {
        std::lock_guard lock(poolMutex);
        // The lock guards only the pool, so a new connection is opened outside it.
        if (!idle.empty()) {
            connection = std::move(idle.back());
            idle.pop_back();
        }
    }
    if (!connection) {
        auto opened = Connection::open(location);
        // The context keeps the failure, and each of its operations reports it.
        if (!opened) return Context(*this, std::move(opened));
        connection = std::move(opened).value();
    }
    return Context(*this, std::move(connection));
}

void PersistentContainer::checkIn(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(poolMutex);
    idle.push_back(std::move(connection));
}
