#include "catalogue/StoreSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "NamedCase.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/FetchQuery.h"

using namespace StoreFixtures;

namespace {

// The query plan SQLite makes for `sql` on `file`, one line per step.
std::string queryPlan(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string plan;
    if (sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
            plan += "\n";
        }
    } else {
        plan = sqlite3_errmsg(handle);
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return plan;
}

std::vector<std::string> indexNames(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> names;
    sqlite3_exec(
        handle, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL",
        [](void* list, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(list)->push_back(values[0]);
            return 0;
        },
        &names, nullptr);
    sqlite3_close(handle);
    return names;
}

std::string priceQuery(const std::vector<Condition>& conditions) {
    static const FetchQuery::Layout layout(PriceData::entity().shape());
    return FetchQuery::build(layout, conditions, {}).value().sql();
}

std::vector<Condition> fourTitles(const std::string& item) {
    return {Condition::equals("header.title", "VELMORA Reusable"),
            Condition::equals("matarial.title", "Dodadir AZ"),
            Condition::equals("usage.title", "Current Usage"),
            Condition::equals("itemDescription.title", item)};
}

struct LookupCase {
    std::string rule;
    std::vector<Condition> conditions;
};

class LookupPlan : public testing::TestWithParam<LookupCase> {};

}  // namespace

// Every price lookup goes straight to its prices through one index, whatever the
// catalogue holds, instead of through every price of one title.
TEST_P(LookupPlan, TheLookupIndexFindsTheKeysPrices) {
    auto store = openStore("plan");
    const auto plan = queryPlan(store->file(), priceQuery(GetParam().conditions));
    EXPECT_NE(plan.find("SEARCH t0 USING INDEX PriceData_lookup"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LookupPlan,
    testing::Values(LookupCase{"FourTitles", fourTitles("Price per Scope")},
                    LookupCase{
                        "ItemOfTwoTitles",
                        {Condition::equals("header.title", "VELMORA Reusable"),
                         Condition::equals("matarial.title", "Dodadir AZ"),
                         Condition::equals("usage.title", "Current Usage"),
                         Condition::anyOf({Condition::equals("itemDescription.title",
                                                             "Cleaning Cost Per Procedure"),
                                           Condition::equals("itemDescription.title",
                                                             "Reprocessing Cost Per Procedure")})}},
                    LookupCase{"AnyHeader",
                               {Condition::equals("matarial.title", "Single Use"),
                                Condition::equals("usage.title", "Future Usage"),
                                Condition::equals("itemDescription.title", "Price per Scope")}}),
    NamedCase());

// A store written by the version that had no title copies: its prices and title
// records as that version laid them out, with the cost item's two indexes.
TEST(StoreSchema, AStoreFromBeforeTheLookupIndexGainsItAndKeepsItsRows) {
    const auto file = TestSupport::home() / "earlier.sqlite";
    runSql(file, R"(
        PRAGMA page_size = 1024; PRAGMA journal_mode = WAL;
        CREATE TABLE "PriceData" ("rowid" INTEGER PRIMARY KEY AUTOINCREMENT,
            "id" INTEGER NOT NULL DEFAULT 0, "headerID" INTEGER NOT NULL DEFAULT 0,
            "matarialShortTextID" INTEGER NOT NULL DEFAULT 0, "usageID" INTEGER NOT NULL DEFAULT 0,
            "itemDescriptionID" INTEGER NOT NULL DEFAULT 0, "latestPrice" TEXT, "oldPrice" TEXT,
            "priceData" TEXT, "countryID" INTEGER NOT NULL DEFAULT 0, "language" TEXT,
            "createdAt" TEXT, "updatedAt" TEXT, "header" INTEGER, "matarial" INTEGER,
            "usage" INTEGER, "itemDescription" INTEGER);
        CREATE INDEX "PriceData_itemDescription" ON "PriceData" ("itemDescription");
        CREATE TABLE "Headers" ("rowid" INTEGER PRIMARY KEY AUTOINCREMENT,
            "id" INTEGER NOT NULL DEFAULT 0, "title" TEXT);
        CREATE TABLE "MatarialText" ("rowid" INTEGER PRIMARY KEY AUTOINCREMENT,
            "id" INTEGER NOT NULL DEFAULT 0, "title" TEXT);
        CREATE TABLE "Usage" ("rowid" INTEGER PRIMARY KEY AUTOINCREMENT,
            "id" INTEGER NOT NULL DEFAULT 0, "title" TEXT);
        CREATE TABLE "ItemDescription" ("rowid" INTEGER PRIMARY KEY AUTOINCREMENT,
            "id" INTEGER NOT NULL DEFAULT 0, "title" TEXT);
        CREATE INDEX "ItemDescription_title" ON "ItemDescription" ("title");
        INSERT INTO "Headers" VALUES (1, 1, 'VELMORA Reusable'), (2, 1, 'VELMORA Reusable');
        INSERT INTO "MatarialText" VALUES (1, 2, 'Dodadir AZ'), (2, 2, 'Dodadir AZ');
        INSERT INTO "Usage" VALUES (1, 3, 'Current Usage'), (2, 3, 'Current Usage');
        INSERT INTO "ItemDescription" VALUES (1, 4, 'Price per Scope'), (2, 4, 'MTR (Mean time to Repair)');
        INSERT INTO "PriceData" ("rowid", "latestPrice", "header", "matarial", "usage",
            "itemDescription") VALUES (1, '950.00', 1, 1, 1, 1), (2, '120', 2, 2, 2, 2);
    )");

    auto opened = PersistentContainer::open(file);
    ASSERT_TRUE(opened) << opened.error().text();
    auto context = opened.value()->newBackgroundContext();
    EXPECT_EQ(CoreDataUtility::fetch<PriceData>(context).value().size(), 2u);
    const auto perScope =
        CoreDataUtility::fetch<PriceData>(context, fourTitles("Price per Scope")).value();
    ASSERT_EQ(perScope.size(), 1u);
    EXPECT_EQ(perScope.front().latestPrice, "950.00");
    const auto repair =
        CoreDataUtility::fetch<PriceData>(context, fourTitles("MTR (Mean time to Repair)")).value();
    ASSERT_EQ(repair.size(), 1u);
    EXPECT_EQ(repair.front().latestPrice, "120");

    const auto plan = queryPlan(file, priceQuery(fourTitles("Price per Scope")));
    EXPECT_NE(plan.find("USING INDEX PriceData_lookup"), std::string::npos) << plan;
    const auto indexes = indexNames(file);
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "PriceData_itemDescription"), 0);
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "ItemDescription_title"), 0);
}
