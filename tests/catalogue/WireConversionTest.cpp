#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "catalogue/ExchangeDatum.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/ResultEnvelope.h"

using StoreFixtures::titled;

TEST(WireConversion, APriceRowGivesAPriceWithFourNewTitleRecords) {
    PriceData expected;
    expected.id = 11;
    expected.headerID = 1;
    expected.matarialShortTextID = 2;
    expected.usageID = 3;
    expected.itemDescriptionID = 4;
    expected.latestPrice = "1250.50";
    expected.oldPrice = "1200";
    expected.priceData = "2024-01-01";
    expected.countryID = 49;
    expected.language = "de";
    expected.createdAt = "2024-01-01T10:00:00Z";
    expected.updatedAt = "2024-02-01T10:00:00Z";
    expected.header = titled<Headers>(1, "VELMORA Reusable");
    expected.matarial = titled<MatarialText>(2, "Dodadir AZ");
    expected.usage = titled<Usage>(3, "Current Usage");
    expected.itemDescription = titled<ItemDescription>(4, "Price per Scope");
    EXPECT_EQ(toPriceData(StoreFixtures::fullPriceDatum()), expected);
}

TEST(WireConversion, AbsentValuesBecomeZeroNoTextAndUntitledRecords) {
    PriceDatum row;
    row.usagesData = ModelDetail{std::nullopt, "Future Usage"};
    const auto price = toPriceData(row);
    EXPECT_EQ(price.id, 0);
    EXPECT_EQ(price.countryID, 0);
    EXPECT_EQ(price.latestPrice, std::nullopt);
    EXPECT_EQ(price.language, std::nullopt);
    EXPECT_EQ(price.header, titled<Headers>(0, std::nullopt));
    EXPECT_EQ(price.matarial, titled<MatarialText>(0, std::nullopt));
    EXPECT_EQ(price.usage, titled<Usage>(0, "Future Usage"));
    EXPECT_EQ(price.itemDescription, titled<ItemDescription>(0, std::nullopt));

    ExchangeDatum exchangeRow;
    exchangeRow.language = "it";
    const auto band = toAnnualExchangeData(exchangeRow);
    EXPECT_EQ(band.language, "it");
    EXPECT_EQ(band.annualExMax, 0);
    EXPECT_EQ(band.tier, titled<Tiers>(0, std::nullopt));
}

TEST(WireConversion, AnExchangeRowGivesABandWithANewTier) {
    const ExchangeDatum row{.id = 5,
                            .tierID = 2,
                            .annualExchangeMin = 1,
                            .annualExchangeMax = 25,
                            .annualExchangePrice = "1500",
                            .createdAt = "c",
                            .countryID = 39,
                            .language = "en",
                            .updatedAt = "u",
                            .tierDetail = ModelDetail{2, "Tier 2"}};
    EXPECT_EQ(toAnnualExchangeData(row), (AnnualExchangeData{.id = 5,
                                                             .tierID = 2,
                                                             .annualExMin = 1,
                                                             .annualExMax = 25,
                                                             .createdAt = "c",
                                                             .countrtID = 39,
                                                             .language = "en",
                                                             .updateAt = "u",
                                                             .exchangPrice = "1500",
                                                             .tier = titled<Tiers>(2, "Tier 2")}));
    EXPECT_EQ(toTitleRecord<Usage>(ModelDetail{3, "Future Usage"}),
              titled<Usage>(3, "Future Usage"));
}

TEST(WireConversion, APriceRowWithANullTitleIsStoredWithAnUntitledRecord) {
    auto store = StoreFixtures::openStore("nullTitle");
    const auto decoded = PriceDataModel::decode(
        R"({"data": [{"id": 1, "latest_price": "9", "header_data": null,
                      "usages_data": {"id": 3, "title": null}}]})");
    ASSERT_TRUE(decoded);
    auto context = store->newBackgroundContext();
    context.insert(toPriceData(decoded.value().data->front()));
    ASSERT_TRUE(context.save());

    const auto stored = context.fetch<PriceData>();
    ASSERT_TRUE(stored);
    const auto& price = stored.value().front();
    EXPECT_EQ(StoreFixtures::withoutRowids(*price.header), titled<Headers>(0, std::nullopt));
    EXPECT_EQ(StoreFixtures::withoutRowids(*price.usage), titled<Usage>(3, std::nullopt));
    EXPECT_TRUE(context.fetch<PriceData>({Condition::equals("header.title", "")}).value().empty());
}
