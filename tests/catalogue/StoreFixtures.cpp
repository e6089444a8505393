#include "StoreFixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestSupport.h"

namespace StoreFixtures {

std::unique_ptr<PersistentContainer> openStore(const std::string& name) {
    auto opened = PersistentContainer::open(TestSupport::home() / (name + ".sqlite"));
    if (!opened) {
        ADD_FAILURE() << "cannot open the store: " << opened.error().text();
        return nullptr;
    }
    return std::move(opened).value();
}

PriceData price(const std::string& header, const std::string& material, const std::string& usage,
                const std::string& item, std::optional<std::string> latestPrice) {
    PriceData record;
    record.latestPrice = std::move(latestPrice);
    record.header = titled<Headers>(1, header);
    record.matarial = titled<MatarialText>(2, material);
    record.usage = titled<Usage>(3, usage);
    record.itemDescription = titled<ItemDescription>(4, item);
    return record;
}

PriceDatum fullPriceDatum() {
    return PriceDatum{.id = 11,
                      .headerID = 1,
                      .matarialShortTextID = 2,
                      .usageID = 3,
                      .itemDescriptionID = 4,
                      .latestPrice = "1250.50",
                      .oldPrice = "1200",
                      .priceDate = "2024-01-01",
                      .countryID = 49,
                      .language = Language::de,
                      .createdAt = "2024-01-01T10:00:00Z",
                      .updatedAt = "2024-02-01T10:00:00Z",
                      .headerData = ModelDetail{1, "VELMORA Reusable"},
                      .materialShort = ModelDetail{2, "Dodadir AZ"},
                      .usagesData = ModelDetail{3, "Current Usage"},
                      .itemDescription = ModelDetail{4, "Price per Scope"}};
}

User report(const std::string& email, const std::string& date, const std::string& file) {
    User record;
    record.countryID = "DE";
    record.countryName = "Deutschland";
    record.currency = "€";
    record.email = email;
    record.pdfCreationDate = date;
    record.pdfFileName = "Ward 3";
    record.userId = 10;
    record.pdfDescription = "";
    record.pdfURL = file;
    record.current = PDFCalculator{.avgCapital = 120.5,
                                   .avgCleaningCost = 75,
                                   .avgCPP = 410.25,
                                   .avgServiceCost = 90,
                                   .avgSingleUse = 124.75,
                                   .compititorReuseable = 20,
                                   .compititorSingleUse = 10,
                                   .digitalQN = 40,
                                   .fiber = 20,
                                   .velmoraStoreSingleUse = 10,
                                   .noOfCases = 30};
    record.future = PDFCalculator{.avgCapital = 60.25,
                                  .avgCPP = 300,
                                  .digitalQN = 50,
                                  .fiber = 25,
                                  .velmoraStoreSingleUse = 25,
                                  .noOfCases = 30};
    return record;
}

void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
    sqlite3_busy_timeout(handle, 5000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(handle);
}

}  // namespace StoreFixtures
