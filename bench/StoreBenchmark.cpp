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

// The store's two paths that grow with the catalogue: a price lookup by four titles
// over a large catalogue, and a download's replacement of every price row, in one
// save, beside the same rows saved one by one (as the download once did) and the
// floor: the same rows inserted through SQLite alone in one transaction.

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

// `count` price rows as a download converts them: first every key of the real
// catalogue once (132 rows), then rows of other cost items, so that a lookup
// matches what it would in a real catalogue however large the store grows.
std::vector<PriceDatum> replyRows(int count) {
    std::vector<PriceDatum> rows;
    for (int row = 0; row < count; ++row) {
        const bool real = row < static_cast<int>(headers.size() * materials.size() * usages.size() *
                                                 items.size());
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
        datum.itemDescription = ModelDetail{
            4, real ? items[row / 12 % items.size()] : "Accessory " + std::to_string(row)};
        rows.push_back(std::move(datum));
    }
    return rows;
}

std::vector<PriceData> catalogue(int count) {
    std::vector<PriceData> rows;
    for (const auto& datum : replyRows(count))
        rows.push_back(toPriceData(datum));
    return rows;
}

// Fills the shared store with 20,000 prices once, as one save.
void fillLookupStore() {
    static const bool filled = [] {
        const auto rows = catalogue(20000);
        SharedDB::shared().update(
            [&](Context& context) {
                for (const auto& row : rows)
                    context.insert(row);
            },
            nullptr);
        return true;
    }();
    (void)filled;
}

// Sums the latest prices of the key's records, as the price lookup does; gives
// the sum and how many records it added.
std::pair<double, std::size_t> lookup(const std::vector<Condition>& key) {
    double total = 0;
    std::size_t matches = 0;
    SharedDB::shared().read([&](Context& context) {
        const auto prices = CoreDataUtility::fetch<PriceData>(context, key).value();
        for (const auto& price : prices) {
            total += std::strtod(price.latestPrice.value_or("0").c_str(), nullptr);
        }
        matches = prices.size();
    });
    return {total, matches};
}

std::vector<Condition> key(const std::string& header, const std::string& material,
                           const std::string& usage, Condition item) {
    return {Condition::equals("header.title", header),
            Condition::equals("matarial.title", material), Condition::equals("usage.title", usage),
            std::move(item)};
}

void PriceLookupOneItem(benchmark::State& state) {
    fillLookupStore();
    const auto scope = key("VELMORA Reusable", "Single Use", "Current Usage",
                           Condition::equals("itemDescription.title", "Price per Scope"));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup(scope));
    state.counters["matches"] = 1;
}
BENCHMARK(PriceLookupOneItem)->Unit(benchmark::kMicrosecond);

void PriceLookupCleaningOrReprocessing(benchmark::State& state) {
    fillLookupStore();
    const auto cleaning =
        key("VELMORA Reusable", "Dodadir AZ", "Future Usage",
            Condition::anyOf(
                {Condition::equals("itemDescription.title", "Cleaning Cost Per Procedure"),
                 Condition::equals("itemDescription.title", "Reprocessing Cost Per Procedure")}));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup(cleaning));
    state.counters["matches"] = 2;
}
BENCHMARK(PriceLookupCleaningOrReprocessing)->Unit(benchmark::kMicrosecond);

// A store file of its own for the replacements, so that the lookup store stays as
// it is. Each round starts without the previous round's title copies, as the title
// replies would leave it; that clearing is not timed.
class ReplaceStore final {
public:
    ReplaceStore() {
        auto opened =
            PersistentContainer::open(FileLocations::applicationSupport() / "Replace.sqlite");
        store = std::move(opened).value();
    }
    void clearTitles() {
        auto context = store->newBackgroundContext();
        CoreDataUtility::deleteAll<Headers>(context);
        CoreDataUtility::deleteAll<MatarialText>(context);
        CoreDataUtility::deleteAll<Usage>(context);
        CoreDataUtility::deleteAll<ItemDescription>(context);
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
        auto context = store.container().newBackgroundContext();
        CatalogueDownload::replacePrices(context, rows);
        if (auto saved = context.save(); !saved) state.SkipWithError(saved.error().text().c_str());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(ReplacePricesInOneSave)->Unit(benchmark::kMillisecond)->Iterations(5);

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
BENCHMARK(ReplacePricesSavingEachRow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same rows and title rows inserted with SQLite alone, prepared
// statements in one transaction, into a file with the store's tables and settings.
void ReplacePricesBareSqlite(benchmark::State& state) {
    const auto file = FileLocations::applicationSupport() / "Bare.sqlite";
    (void)PersistentContainer::open(file);  // the store's tables, indexes and page size
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr,
                 nullptr);
    const auto rows = catalogue(10000);
    auto prepare = [db](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        return statement;
    };
    sqlite3_stmt* titles[4] = {
        prepare(EntitySql::insertStatement(Headers::entity().shape())),
        prepare(EntitySql::insertStatement(MatarialText::entity().shape())),
        prepare(EntitySql::insertStatement(Usage::entity().shape())),
        prepare(EntitySql::insertStatement(ItemDescription::entity().shape()))};
    sqlite3_stmt* price = prepare(EntitySql::insertStatement(PriceData::entity().shape()));
    auto text = [](sqlite3_stmt* statement, int parameter,
                   const std::optional<std::string>& value) {
        if (value) {
            sqlite3_bind_text(statement, parameter, value->c_str(), -1, SQLITE_STATIC);
        } else {
            sqlite3_bind_null(statement, parameter);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db,
                     "DELETE FROM \"Headers\"; DELETE FROM \"MatarialText\"; DELETE FROM "
                     "\"Usage\"; DELETE FROM \"ItemDescription\";",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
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
    for (auto* statement : titles)
        sqlite3_finalize(statement);
    sqlite3_finalize(price);
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(ReplacePricesBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
