#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CoreDataUtility.h"
#include "catalogue/EntitySql.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/SharedDB.h"
#include "platform/FileLocations.h"
#include "session/CatalogueDownload.h"

#include "BenchSupport.h"

// The store's two paths that grow with the catalogue, each against its floor in the
// same run: a price lookup by four titles over a large and over a skewed catalogue,
// against a point query on the same file; and a download's replacement of every
// price row in one save, against the same rows inserted through SQLite alone in one
// transaction and against the same save into a file without the lookup's indexes.

namespace {

const std::vector<std::string> headers{"VELMORA Reusable", "Competitor Reusable"};
const std::vector<std::string> materials{"Dodadir AZ", "Ridiv(O4)", "Single Use"};
const std::vector<std::string> usages{"Current Usage", "Future Usage"};
const std::vector<std::string> items{"Transactional Cost",
                                     "Price per Exchange with Service Contract",
                                     "Price per Exchange without Service Contract",
                                     "Cleaning Cost Per Procedure",
                                     "Reprocessing Cost Per Procedure",
                                     "New Capital Cost Needed",
                                     "Current Capital Cost",
                                     "Annual Service Cost",
                                     "Price per Scope",
                                     "Red Bag Disposal Cost",
                                     "MTR (Mean time to Repair)"};

// How the rows beyond the real catalogue's 132 keys spread over the titles.
enum class Spread {
    // Cost items of other products ("Accessory N"): each real cost item has a few
    // prices, as the lookup's index once assumed.
    otherItems,
    // The real cost items under many other headers: each cost item has about
    // count / 11 prices, so no one title sets a key's prices apart.
    otherHeaders,
};

// `count` price rows as a download converts them: first every key of the real
// catalogue once (132 rows), then rows that no lookup matches, spread as `spread`
// says, so that a lookup matches what it would in a real catalogue however large
// the store grows.
std::vector<PriceDatum> replyRows(int count, Spread spread = Spread::otherItems) {
    const int realRows =
        static_cast<int>(headers.size() * materials.size() * usages.size() * items.size());
    std::vector<PriceDatum> rows;
    for (int row = 0; row < count; ++row) {
        const bool real = row < realRows;
        PriceDatum datum;
        datum.id = static_cast<std::int16_t>(row % 30000);
        datum.latestPrice = std::to_string(row % 1000) + ".50";
        datum.oldPrice = "0";
        datum.priceDate = "2024-01-01";
        datum.countryID = 49;
        datum.language = Language::de;
        datum.headerData = ModelDetail{1, headers[row % headers.size()]};
        datum.materialShort = ModelDetail{2, materials[row / 2 % materials.size()]};
        datum.usagesData = ModelDetail{3, usages[row / 6 % usages.size()]};
        datum.itemDescription = ModelDetail{4, items[row / 12 % items.size()]};
        if (!real && spread == Spread::otherItems) {
            datum.itemDescription->title = "Accessory " + std::to_string(row);
        } else if (!real) {
            datum.itemDescription->title = items[row % items.size()];
            datum.headerData->title = "Distributor " + std::to_string(row / items.size() % 500);
        }
        rows.push_back(std::move(datum));
    }
    return rows;
}

std::vector<PriceData> catalogue(int count, Spread spread = Spread::otherItems) {
    std::vector<PriceData> rows;
    for (const auto& datum : replyRows(count, spread))
        rows.push_back(toPriceData(datum));
    return rows;
}

// A store file of its own holding one catalogue, written once per process as one save.
class CatalogueFile final {
public:
    CatalogueFile(const std::string& name, int count, Spread spread) {
        store = PersistentContainer::open(FileLocations::applicationSupport() / name).value();
        auto context = store->newBackgroundContext();
        for (const auto& row : catalogue(count, spread))
            context.insert(row);
        (void)context.save().value();
    }
    PersistentContainer& container() { return *store; }

private:
    std::unique_ptr<PersistentContainer> store;
};

CatalogueFile& largeCatalogue() {
    static CatalogueFile file("Large.sqlite", 20000, Spread::otherItems);
    return file;
}

CatalogueFile& skewedCatalogue() {
    static CatalogueFile file("Skewed.sqlite", 12000, Spread::otherHeaders);
    return file;
}

// Sums the latest prices of the key's records, as the price lookup does; gives
// the sum and how many records it added.
std::pair<double, std::size_t> lookup(PersistentContainer& store,
                                      const std::vector<Condition>& key) {
    double total = 0;
    auto context = store.newBackgroundContext();
    const auto prices = CoreDataUtility::fetch<PriceData>(context, key).value();
    for (const auto& price : prices) {
        total += std::strtod(price.latestPrice.value_or("0").c_str(), nullptr);
    }
    return {total, prices.size()};
}

// The floor of a lookup: one price and its four titles read by its rowid with
// SQLite alone, a prepared statement on a connection of its own to the same file.
class PointQuery final {
public:
    explicit PointQuery(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT t0.*, t1.*, t2.*, t3.*, t4.* FROM \"PriceData\" AS t0 "
                           "LEFT JOIN \"Headers\" AS t1 ON t1.\"rowid\" = t0.\"header\" "
                           "LEFT JOIN \"MatarialText\" AS t2 ON t2.\"rowid\" = t0.\"matarial\" "
                           "LEFT JOIN \"Usage\" AS t3 ON t3.\"rowid\" = t0.\"usage\" "
                           "LEFT JOIN \"ItemDescription\" AS t4 ON "
                           "t4.\"rowid\" = t0.\"itemDescription\" WHERE t0.\"rowid\" = ?",
                           -1, &statement, nullptr);
    }
    ~PointQuery() {
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    std::size_t read(std::int64_t rowid) {
        std::size_t bytes = 0;
        sqlite3_bind_int64(statement, 1, rowid);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (sqlite3_column_text(statement, column))
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            }
        }
        sqlite3_reset(statement);
        return bytes;
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
};

std::vector<Condition> key(const std::string& header, const std::string& material,
                           const std::string& usage, Condition item) {
    return {Condition::equals("header.title", header),
            Condition::equals("matarial.title", material), Condition::equals("usage.title", usage),
            std::move(item)};
}

const std::vector<Condition> pricePerScope =
    key("VELMORA Reusable", "Single Use", "Current Usage",
        Condition::equals("itemDescription.title", "Price per Scope"));
const std::vector<Condition> cleaningOrReprocessing =
    key("VELMORA Reusable", "Dodadir AZ", "Future Usage",
        Condition::anyOf(
            {Condition::equals("itemDescription.title", "Cleaning Cost Per Procedure"),
             Condition::equals("itemDescription.title", "Reprocessing Cost Per Procedure")}));

// A lookup by four titles against the point query on the same file: O(log n) when
// the ratio stays flat however the catalogue grows or skews.
void lookupAgainstPointQuery(benchmark::State& state, CatalogueFile& file,
                             const std::vector<Condition>& conditions, std::size_t matches) {
    PointQuery point(file.container().file());
    if (lookup(file.container(), conditions).second != matches)
        state.SkipWithError("the key does not match what it should");
    compareWithFloor(
        state, [&] { benchmark::DoNotOptimize(lookup(file.container(), conditions)); },
        [&] { benchmark::DoNotOptimize(point.read(77)); });
    state.counters["matches"] = static_cast<double>(matches);
}

void PriceLookupOneItem(benchmark::State& state) {
    lookupAgainstPointQuery(state, largeCatalogue(), pricePerScope, 1);
}
BENCHMARK(PriceLookupOneItem)->Unit(benchmark::kMicrosecond);

void PriceLookupCleaningOrReprocessing(benchmark::State& state) {
    lookupAgainstPointQuery(state, largeCatalogue(), cleaningOrReprocessing, 2);
}
BENCHMARK(PriceLookupCleaningOrReprocessing)->Unit(benchmark::kMicrosecond);

// 12,000 prices, ~1,100 per cost item.
void PriceLookupOneItemSkewed(benchmark::State& state) {
    lookupAgainstPointQuery(state, skewedCatalogue(), pricePerScope, 1);
}
BENCHMARK(PriceLookupOneItemSkewed)->Unit(benchmark::kMicrosecond);

void PriceLookupCleaningOrReprocessingSkewed(benchmark::State& state) {
    lookupAgainstPointQuery(state, skewedCatalogue(), cleaningOrReprocessing, 2);
}
BENCHMARK(PriceLookupCleaningOrReprocessingSkewed)->Unit(benchmark::kMicrosecond);

// A store file of its own for the replacements, so that the lookup stores stay as
// they are. Each round starts without the previous round's title copies, as the
// title replies would leave it; that clearing is not timed.
class ReplaceStore final {
public:
    explicit ReplaceStore(const std::string& name = "Replace.sqlite") {
        auto opened = PersistentContainer::open(FileLocations::applicationSupport() / name);
        store = std::move(opened).value();
    }
    void clearTitles() {
        auto context = store->newBackgroundContext();
        CoreDataUtility::deleteAll<Headers>(context);
        CoreDataUtility::deleteAll<MatarialText>(context);
        CoreDataUtility::deleteAll<Usage>(context);
        CoreDataUtility::deleteAll<ItemDescription>(context);
    }
    // Drops every index of the catalogue's price and title tables: the write cost
    // of the lookups' indexes shows against this file.
    void dropCatalogueIndexes() {
        sqlite3* db = nullptr;
        sqlite3_open(store->file().c_str(), &db);
        std::vector<std::string> names;
        sqlite3_exec(
            db,
            "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
            "tbl_name IN ('PriceData', 'Headers', 'MatarialText', 'Usage', 'ItemDescription')",
            [](void* list, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(list)->push_back(values[0]);
                return 0;
            },
            &names, nullptr);
        for (const auto& name : names) {
            sqlite3_exec(db, ("DROP INDEX " + EntitySql::quoted(name)).c_str(), nullptr, nullptr,
                         nullptr);
        }
        sqlite3_close(db);
    }
    void replace(const std::vector<PriceDatum>& rows) {
        auto context = store->newBackgroundContext();
        CatalogueDownload::replacePrices(context, rows);
        (void)context.save().value();
    }
    PersistentContainer& container() { return *store; }

private:
    std::unique_ptr<PersistentContainer> store;
};

// A price reply of 10,000 rows written as a download writes it: the deletion and
// every row with its four title copies in one save.
void ReplacePricesInOneSave(benchmark::State& state) {
    ReplaceStore store;
    const auto rows = replyRows(10000);
    for (auto _ : state) {
        state.PauseTiming();
        store.clearTitles();
        state.ResumeTiming();
        store.replace(rows);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(ReplacePricesInOneSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the lookup's indexes cost a replacement of 10,000 rows: the same write into
// a file without them as the floor.
void ReplacePricesIndexCost(benchmark::State& state) {
    ReplaceStore indexed("Indexed.sqlite");
    ReplaceStore bare("Unindexed.sqlite");
    bare.dropCatalogueIndexes();
    const auto rows = replyRows(10000);
    compareWithFloor(
        state, [&] { indexed.replace(rows); }, [&] { bare.replace(rows); },
        [&] {
            indexed.clearTitles();
            bare.clearTitles();
        });
}
BENCHMARK(ReplacePricesIndexCost)->Unit(benchmark::kMillisecond)->Iterations(10);

// For comparison, the same rows saved one by one after the batch deletion: how the
// download wrote a reply before its writes became one transaction.
void ReplacePricesSavingEachRow(benchmark::State& state) {
    ReplaceStore store;
    const auto rows = catalogue(10000);
    for (auto _ : state) {
        state.PauseTiming();
        store.clearTitles();
        state.ResumeTiming();
        auto context = store.container().newBackgroundContext();
        CoreDataUtility::deleteAll<PriceData>(context);
        for (const auto& row : rows) {
            context.insert(row);
            CoreDataUtility::save(context);
        }
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(ReplacePricesSavingEachRow)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor of a replacement: the same rows and title rows inserted with SQLite
// alone, prepared statements in one transaction, into a file with the store's
// tables, page size and journal, without the lookup's indexes.
class BareReplace final {
public:
    BareReplace() : rows(catalogue(10000)) {
        ReplaceStore schema("Bare.sqlite");
        schema.dropCatalogueIndexes();
        sqlite3_open(schema.container().file().c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr,
                     nullptr, nullptr);
        const char* tables[4] = {"Headers", "MatarialText", "Usage", "ItemDescription"};
        for (int t = 0; t < 4; ++t) {
            titles[t] = prepare("INSERT INTO \"" + std::string(tables[t]) +
                                "\" (\"id\", \"title\") VALUES (?, ?)");
        }
        price = prepare(
            "INSERT INTO \"PriceData\" (\"id\", \"headerID\", \"matarialShortTextID\", "
            "\"usageID\", \"itemDescriptionID\", \"latestPrice\", \"oldPrice\", \"priceData\", "
            "\"countryID\", \"language\", \"createdAt\", \"updatedAt\", \"header\", "
            "\"matarial\", \"usage\", \"itemDescription\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?)");
    }
    ~BareReplace() {
        for (auto* statement : titles)
            sqlite3_finalize(statement);
        sqlite3_finalize(price);
        sqlite3_close(db);
    }
    void clearTitles() {
        sqlite3_exec(db,
                     "DELETE FROM \"Headers\"; DELETE FROM \"MatarialText\"; DELETE FROM "
                     "\"Usage\"; DELETE FROM \"ItemDescription\";",
                     nullptr, nullptr, nullptr);
    }
    void replace() {
        sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM \"PriceData\";", nullptr, nullptr, nullptr);
        for (const auto& row : rows) {
            const std::optional<std::string>* titleTexts[4] = {
                &row.header->title, &row.matarial->title, &row.usage->title,
                &row.itemDescription->title};
            const std::int16_t titleIds[4] = {row.header->id, row.matarial->id, row.usage->id,
                                              row.itemDescription->id};
            std::int64_t links[4];
            for (int t = 0; t < 4; ++t) {
                sqlite3_bind_int(titles[t], 1, titleIds[t]);
                text(titles[t], 2, *titleTexts[t]);
                sqlite3_step(titles[t]);
                sqlite3_reset(titles[t]);
                links[t] = sqlite3_last_insert_rowid(db);
            }
            const std::int16_t numbers[] = {row.id, row.headerID, row.matarialShortTextID,
                                            row.usageID, row.itemDescriptionID};
            int parameter = 1;
            for (auto number : numbers)
                sqlite3_bind_int(price, parameter++, number);
            for (const auto* value : {&row.latestPrice, &row.oldPrice, &row.priceData})
                text(price, parameter++, *value);
            sqlite3_bind_int(price, parameter++, row.countryID);
            for (const auto* value : {&row.language, &row.createdAt, &row.updatedAt})
                text(price, parameter++, *value);
            for (auto link : links)
                sqlite3_bind_int64(price, parameter++, link);
            sqlite3_step(price);
            sqlite3_reset(price);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }

private:
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        return statement;
    }
    static void text(sqlite3_stmt* statement, int parameter,
                     const std::optional<std::string>& value) {
        if (value) {
            sqlite3_bind_text(statement, parameter, value->c_str(), -1, SQLITE_STATIC);
        } else {
            sqlite3_bind_null(statement, parameter);
        }
    }

    const std::vector<PriceData> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* titles[4] = {};
    sqlite3_stmt* price = nullptr;
};

// The store's replacement, indexes and all, against the bare SQLite floor.
void ReplacePricesAgainstBareSqlite(benchmark::State& state) {
    ReplaceStore store;
    BareReplace bare;
    const auto rows = replyRows(10000);
    compareWithFloor(
        state, [&] { store.replace(rows); }, [&] { bare.replace(); },
        [&] {
            store.clearTitles();
            bare.clearTitles();
        });
}
BENCHMARK(ReplacePricesAgainstBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
