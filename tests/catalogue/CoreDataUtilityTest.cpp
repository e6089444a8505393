#include "catalogue/CoreDataUtility.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "NamedCase.h"
#include "StoreFixtures.h"
#include "platform/Log.h"

using namespace StoreFixtures;

namespace {

const std::string velmora = "VELMORA Reusable";
const std::string competitor = "Competitor Reusable";
const std::string digital = "Dodadir AZ";
const std::string fibre = "Ridiv(O4)";
const std::string current = "Current Usage";
const std::string future = "Future Usage";
const std::string cleaning = "Cleaning Cost Per Procedure";
const std::string reprocessing = "Reprocessing Cost Per Procedure";

class CoreDataUtilityTest : public testing::Test {
protected:
    // A store file per test; a row's name ("Test/Rule") becomes "Test-Rule".
    std::unique_ptr<PersistentContainer> store = openStore([] {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }());

    template <class Record>
    void saveAll(const std::vector<Record>& records) {
        auto context = store->newBackgroundContext();
        for (const auto& record : records)
            context.insert(record);
        ASSERT_TRUE(context.save());
    }

    template <class Record>
    std::optional<std::vector<Record>> fetch(const std::vector<Condition>& conditions = {},
                                             const std::vector<SortOrder>& sortOrders = {}) {
        auto context = store->newBackgroundContext();
        return CoreDataUtility::fetch<Record>(context, conditions, sortOrders);
    }

    // The latest prices of the matching records, sorted, to compare as a set.
    std::vector<std::string> pricesWhere(const std::vector<Condition>& conditions) {
        std::vector<std::string> prices;
        for (const auto& record : fetch<PriceData>(conditions).value_or(std::vector<PriceData>{})) {
            prices.push_back(record.latestPrice.value_or("absent"));
        }
        std::sort(prices.begin(), prices.end());
        return prices;
    }
};

std::vector<Condition> lookupKey(const std::string& header, const std::string& material,
                                 const std::string& usage, Condition item) {
    return {Condition::equals("header.title", header),
            Condition::equals("matarial.title", material), Condition::equals("usage.title", usage),
            std::move(item)};
}

}  // namespace

TEST_F(CoreDataUtilityTest, EveryEntityComesBackAsStoredWithItsRelatedRecords) {
    PriceData price = StoreFixtures::price(velmora, digital, current, cleaning, "30.5");
    price.id = 32767;
    price.headerID = -32768;
    price.matarialShortTextID = 2;
    price.usageID = 3;
    price.itemDescriptionID = 4;
    price.oldPrice = "";  // empty, where priceData stays absent
    price.countryID = 49;
    price.language = "de";
    price.createdAt = "2024-01-02 10:00:00";
    price.updatedAt = "2024-03-04 11:00:00";
    price.header->title = std::nullopt;
    AnnualExchangeData band{.id = 5,
                            .tierID = 6,
                            .annualExMin = 0,
                            .annualExMax = 99,
                            .createdAt = "2024",
                            .countrtID = 49,
                            .language = "it",
                            .updateAt = std::nullopt,
                            .exchangPrice = "1.234,5",
                            .tier = titled<Tiers>(6, "Tier Ä")};
    User user = report("nurse@example.org", "01.02.2024", "Ward 3_x_01dot02dot2024.pdf");
    User withoutFigures = report("other@example.org", "02.02.2024", "y.pdf");
    withoutFigures.current.reset();
    withoutFigures.isSynced = true;
    withoutFigures.countryID = "";
    const auto route = titled<Usage>(3, "Future Usage");

    saveAll(std::vector{price});
    saveAll(std::vector{band});
    saveAll(std::vector{user, withoutFigures});
    saveAll(std::vector{route});

    const auto prices = fetch<PriceData>();
    ASSERT_TRUE(prices && prices->size() == 1);
    EXPECT_NE(prices->front().rowid, 0);
    EXPECT_NE(prices->front().header->rowid, 0);
    EXPECT_EQ(withoutRowids(prices->front()), price);
    EXPECT_EQ(prices->front().oldPrice, "");
    EXPECT_EQ(prices->front().priceData, std::nullopt);
    EXPECT_EQ(withoutRowids(fetch<AnnualExchangeData>().value()), std::vector{band});
    EXPECT_EQ(withoutRowids(fetch<User>({}, {{"email"}}).value()),
              (std::vector{user, withoutFigures}));
    // The title copy linked from the price sits beside the route's own title row.
    EXPECT_EQ(withoutRowids(fetch<Usage>({}, {{"title"}}).value()),
              (std::vector{titled<Usage>(3, current), route}));
    EXPECT_EQ(fetch<PDFCalculator>()->size(), 3u);
}

TEST_F(CoreDataUtilityTest, FetchWithoutConditionsGivesEveryRecordAndAnEmptyEntityAnEmptyList) {
    saveAll(std::vector{price(velmora, digital, current, cleaning, "1"),
                        price(competitor, fibre, future, reprocessing, "2")});
    EXPECT_EQ(fetch<PriceData>()->size(), 2u);
    const auto none = fetch<User>();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST_F(CoreDataUtilityTest, AFetchThatCannotRunGivesNothingAndIsLogged) {
    struct Case {
        const char* rule;
        Condition condition;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown attribute", Condition::equals("colour", "red"),
         "Failed to fetch: keypath colour not found in entity <PriceData>"},
        {"unknown attribute behind a relation", Condition::equals("header.name", velmora),
         "Failed to fetch: keypath header.name not found in entity <PriceData>"},
        {"unknown relation", Condition::equals("country.title", velmora),
         "Failed to fetch: keypath country.title not found in entity <PriceData>"},
        {"a relation is not an attribute", Condition::equals("header", velmora),
         "Failed to fetch: keypath header not found"},
        {"a flag compared with a text attribute", Condition::equals("latestPrice", true),
         "Failed to fetch: the value compared with keypath latestPrice is not of its type"},
        {"a text compared with a number attribute", Condition::equals("countryID", "49"),
         "Failed to fetch: the value compared with keypath countryID is not of its type"},
        {"a bad alternative spoils the disjunction",
         Condition::anyOf({Condition::equals("itemDescription.title", cleaning),
                           Condition::equals("itemDescription.titel", reprocessing)}),
         "Failed to fetch: keypath itemDescription.titel not found"},
    };
    saveAll(std::vector{price(velmora, digital, current, cleaning, "1")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Log::Capture log;
        EXPECT_EQ(fetch<PriceData>({c.condition}), std::nullopt);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
    }
    Log::Capture log;
    EXPECT_EQ(fetch<PriceData>({}, {{"header.rank"}}), std::nullopt);
    EXPECT_TRUE(log.contains("Failed to fetch: keypath header.rank not found"));
}

TEST_F(CoreDataUtilityTest, AStoredValueOutsideItsFieldFailsTheFetch) {
    saveAll(std::vector{price(velmora, digital, current, cleaning, "1")});
    runSql(store->file(), "UPDATE \"Headers\" SET \"id\" = 40000");
    Log::Capture log;
    EXPECT_EQ(fetch<PriceData>(), std::nullopt);
    EXPECT_TRUE(log.contains("Failed to fetch: stored Headers.id is 40000, outside"));
}

TEST_F(CoreDataUtilityTest, LookupConditionsGoThroughTheFourTitleRelations) {
    saveAll(std::vector{
        price(velmora, digital, current, cleaning, "30"),
        price(velmora, digital, current, reprocessing, "45"),
        price(velmora, digital, future, cleaning, "31"),
        price(velmora, fibre, current, cleaning, "32"),
        price(competitor, digital, current, cleaning, "33"),
        price(velmora, digital, current, "Price per Scope", "900"),
    });
    EXPECT_EQ(pricesWhere(lookupKey(velmora, digital, current,
                                    Condition::equals("itemDescription.title", cleaning))),
              std::vector<std::string>{"30"});
    EXPECT_EQ(pricesWhere(lookupKey(velmora, digital, current,
                                    Condition::anyOf({
                                        Condition::equals("itemDescription.title", cleaning),
                                        Condition::equals("itemDescription.title", reprocessing),
                                    }))),
              (std::vector<std::string>{"30", "45"}));
    EXPECT_EQ(pricesWhere(lookupKey(velmora, digital, "Past Usage",
                                    Condition::equals("itemDescription.title", cleaning))),
              std::vector<std::string>{});
    EXPECT_EQ(pricesWhere({Condition::anyOf({})}), std::vector<std::string>{});
}

TEST_F(CoreDataUtilityTest, ADisjunctionStillFindsRecordsWithoutTheRelationOfAnotherAlternative) {
    auto withoutUsage = price(velmora, digital, current, cleaning, "no usage");
    withoutUsage.usage.reset();
    auto withoutHeader = price(velmora, digital, future, cleaning, "no header");
    withoutHeader.header.reset();
    saveAll(
        std::vector{withoutUsage, withoutHeader, price(competitor, fibre, current, cleaning, "3")});

    EXPECT_EQ(pricesWhere({Condition::anyOf({Condition::equals("header.title", velmora),
                                             Condition::equals("usage.title", future)})}),
              (std::vector<std::string>{"no header", "no usage"}));
    const auto fetched = fetch<PriceData>({Condition::equals("header.title", velmora)});
    ASSERT_TRUE(fetched && fetched->size() == 1);
    EXPECT_EQ(fetched->front().usage, std::nullopt);
}

namespace {

struct HostileCase {
    const char* rule;
    std::string text;
};

class CoreDataUtilityHostileTest : public CoreDataUtilityTest,
                                   public testing::WithParamInterface<HostileCase> {};

const HostileCase hostileCases[] = {
    {"AlwaysTrueOr", "x' OR '1'='1"},
    {"DropTable", "\"; DROP TABLE \"PriceData\"; --"},
    {"DeleteAfterAClosedCall", "Robert'); DELETE FROM Headers; --"},
    {"PercentWildcard", "%"},
    {"UnderscoreWildcard", "_"},
    {"Backslash", "a\\b"},
    {"ParameterMarker", "?1"},
    {"NulInside", std::string("nul\0inside", 10)},
    {"Empty", ""},
};

}  // namespace

TEST_P(CoreDataUtilityHostileTest, TextsThatLookLikeSqlAreOnlyEverCompared) {
    // Every hostile text is stored, so that one that ran as SQL would spoil the others.
    std::vector<PriceData> prices;
    for (const auto& row : hostileCases)
        prices.push_back(price(row.text, digital, current, cleaning, row.text));
    saveAll(prices);

    const std::string& text = GetParam().text;
    EXPECT_EQ(pricesWhere({Condition::equals("header.title", text)}),
              std::vector<std::string>{text});
    const auto user = fetch<User>({Condition::equals("email", text)});
    ASSERT_TRUE(user.has_value());
    EXPECT_TRUE(user->empty());
    EXPECT_EQ(pricesWhere({Condition::equals("header.title", "' OR ''='")}),
              std::vector<std::string>{});
    EXPECT_EQ(fetch<PriceData>()->size(), std::size(hostileCases));
    EXPECT_EQ(fetch<Headers>()->size(), std::size(hostileCases));
}

INSTANTIATE_TEST_SUITE_P(CoreDataUtility, CoreDataUtilityHostileTest,
                         testing::ValuesIn(hostileCases), NamedCase());

TEST_F(CoreDataUtilityTest, ReportConditionsCompareTheAddressAndTheFlag) {
    auto sent = report("nurse@example.org", "01.02.2024", "a.pdf");
    sent.isSynced = true;
    saveAll(std::vector{report("nurse@example.org", "01.02.2024", "b.pdf"), sent,
                        report("Nurse@example.org", "01.02.2024", "c.pdf")});
    const auto unsent = fetch<User>(
        {Condition::equals("email", "nurse@example.org"), Condition::equals("isSynced", false)});
    ASSERT_TRUE(unsent && unsent->size() == 1);
    EXPECT_EQ(unsent->front().pdfURL, "b.pdf");
    EXPECT_EQ(fetch<User>({Condition::equals("isSynced", true)})->front().pdfURL, "a.pdf");
}

TEST_F(CoreDataUtilityTest, SortOrdersApplyInTurnAndMayGoThroughARelation) {
    auto first = report("a@example.org", "02.01.2024", "first.pdf");
    auto second = report("a@example.org", "01.01.2024", "second.pdf");
    auto third = report("a@example.org", "01.01.2024", "third.pdf");
    second.current->avgCPP = 1;
    third.current->avgCPP = 2;
    saveAll(std::vector{first, second, third});

    const auto files = [&](const std::vector<SortOrder>& orders) {
        std::vector<std::string> names;
        const auto users = fetch<User>({}, orders).value();
        for (const auto& user : users)
            names.push_back(*user.pdfURL);
        return names;
    };
    using enum SortOrder::Direction;
    EXPECT_EQ(files({{"pdfCreationDate", ascending}, {"pdfURL", descending}}),
              (std::vector<std::string>{"third.pdf", "second.pdf", "first.pdf"}));
    EXPECT_EQ(files({{"current.avgCPP", descending}}),
              (std::vector<std::string>{"first.pdf", "third.pdf", "second.pdf"}));
}

TEST_F(CoreDataUtilityTest, AnUpdatedRecordKeepsItsRowAndItsRelatedRows) {
    saveAll(std::vector{report("nurse@example.org", "01.02.2024", "a.pdf")});
    auto context = store->newBackgroundContext();
    auto fetched = CoreDataUtility::fetch<User>(context).value();
    fetched.front().isSynced = true;
    fetched.front().current->avgCPP = 1.5;
    fetched.front().future.reset();
    context.update(fetched.front());
    CoreDataUtility::save(context);

    const auto stored = fetch<User>().value();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front(), fetched.front());
    EXPECT_EQ(stored.front().rowid, fetched.front().rowid);
    // The dropped future figures stay behind as a row nothing links to.
    EXPECT_EQ(fetch<PDFCalculator>()->size(), 2u);
}

TEST_F(CoreDataUtilityTest, ChangesWaitInTheContextUntilSaved) {
    auto writer = store->newBackgroundContext();
    EXPECT_FALSE(writer.hasChanges());
    writer.insert(price(velmora, digital, current, cleaning, "1"));
    EXPECT_TRUE(writer.hasChanges());
    EXPECT_TRUE(fetch<PriceData>()->empty());
    EXPECT_TRUE(CoreDataUtility::fetch<PriceData>(writer)->empty());
    CoreDataUtility::save(writer);
    EXPECT_FALSE(writer.hasChanges());
    EXPECT_EQ(fetch<PriceData>()->size(), 1u);
    {
        auto dropped = store->newBackgroundContext();
        dropped.insert(price(velmora, digital, current, cleaning, "2"));
    }
    EXPECT_EQ(fetch<PriceData>()->size(), 1u);
}

TEST_F(CoreDataUtilityTest, AFailedSaveWritesNothingKeepsTheChangesAndIsLogged) {
    saveAll(std::vector{report("nurse@example.org", "01.02.2024", "a.pdf")});
    auto context = store->newBackgroundContext();
    auto stored = CoreDataUtility::fetch<User>(context).value().front();
    CoreDataUtility::deleteAll<User>(context);
    context.insert(report("nurse@example.org", "02.02.2024", "b.pdf"));
    stored.isSynced = true;
    context.update(stored);  // its row is gone

    Log::Capture log;
    CoreDataUtility::save(context);
    EXPECT_TRUE(log.contains("Error Saving Core Data no User record is stored with rowid " +
                             std::to_string(stored.rowid) + ", {statement = UPDATE"));
    EXPECT_TRUE(context.hasChanges());
    EXPECT_TRUE(fetch<User>()->empty());
}

TEST_F(CoreDataUtilityTest, DeleteAllEmptiesOneEntityWithoutReadingItsRecords) {
    saveAll(std::vector{price(velmora, digital, current, cleaning, "1"),
                        price(velmora, digital, current, reprocessing, "2")});
    saveAll(std::vector{report("nurse@example.org", "01.02.2024", "a.pdf")});
    // A row no fetch could read: deleting must not need to read it.
    runSql(store->file(), "UPDATE \"PriceData\" SET \"id\" = 99999");

    auto context = store->newBackgroundContext();
    context.insert(price(competitor, fibre, future, cleaning, "waiting"));
    Log::Capture log;
    CoreDataUtility::deleteAll<PriceData>(context);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(fetch<PriceData>()->empty());
    EXPECT_EQ(fetch<Headers>()->size(), 2u);
    EXPECT_EQ(fetch<User>()->size(), 1u);
    EXPECT_EQ(fetch<PDFCalculator>()->size(), 2u);

    // What waited in the context was not touched by the delete.
    CoreDataUtility::save(context);
    EXPECT_EQ(pricesWhere({}), std::vector<std::string>{"waiting"});
}

TEST_F(CoreDataUtilityTest, ReplacedTitlesNeverComeBackThroughNewRows) {
    saveAll(std::vector{price(velmora, digital, current, cleaning, "1")});
    auto context = store->newBackgroundContext();
    CoreDataUtility::deleteAll<Headers>(context);
    context.insert(titled<Headers>(1, competitor));
    CoreDataUtility::save(context);

    const auto prices = fetch<PriceData>().value();
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices.front().header, std::nullopt);
    EXPECT_TRUE(pricesWhere({Condition::equals("header.title", competitor)}).empty());
}

TEST_F(CoreDataUtilityTest, AFailedDeleteIsLoggedWithTheError) {
    runSql(store->file(), "DROP TABLE \"Tiers\"");
    auto context = store->newBackgroundContext();
    Log::Capture log;
    CoreDataUtility::deleteAll<Tiers>(context);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().rfind("no such table: Tiers", 0), 0u) << log.lines().front();
}

TEST_F(CoreDataUtilityTest, DeleteUnreferencedKeepsTheRecordsOthersLinkTo) {
    saveAll(std::vector{price(velmora, digital, current, cleaning, "1")});
    saveAll(std::vector{titled<Headers>(1, velmora), titled<Headers>(2, competitor)});
    AnnualExchangeData band;
    band.tier = titled<Tiers>(6, "linked");
    saveAll(std::vector{band});
    saveAll(std::vector{titled<Tiers>(7, "route")});
    saveAll(std::vector{report("nurse@example.org", "01.02.2024", "a.pdf")});

    auto context = store->newBackgroundContext();
    Log::Capture log;
    CoreDataUtility::deleteUnreferenced<Headers>(context);
    CoreDataUtility::deleteUnreferenced<Tiers>(context);
    CoreDataUtility::deleteUnreferenced<User>(context);
    EXPECT_TRUE(log.lines().empty());

    const auto headers = fetch<Headers>().value();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(fetch<PriceData>()->front().header, headers.front());
    EXPECT_EQ(withoutRowids(fetch<Tiers>().value()), std::vector{titled<Tiers>(6, "linked")});
    EXPECT_TRUE(fetch<User>()->empty());
    EXPECT_EQ(fetch<PDFCalculator>()->size(), 2u);
}
