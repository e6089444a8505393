#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/AnnualExchangeData.h"
#include "catalogue/PersistentContainer.h"
#include "catalogue/PriceData.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/User.h"

// Records and stores shared by the catalogue tests.
namespace StoreFixtures {

// A store on a file of its own in the test's home folder.
std::unique_ptr<PersistentContainer> openStore(const std::string& name);

template <class Title>
Title titled(std::int16_t id, std::optional<std::string> title) {
    Title record;
    record.id = id;
    record.title = std::move(title);
    return record;
}

// A price classified by the four titles a lookup compares.
PriceData price(const std::string& header, const std::string& material, const std::string& usage,
                const std::string& item, std::optional<std::string> latestPrice);

// A price row with every key set, as the service sends one.
PriceDatum fullPriceDatum();

// A report record as a save makes one, with both scenarios' figures.
User report(const std::string& email, const std::string& date, const std::string& file);

// The record as it was before it was stored: no rowids anywhere in it.
template <class Record>
Record withoutRowids(Record record) {
    RecordTable<Record>::forgetIdentity(record);
    return record;
}

template <class Record>
std::vector<Record> withoutRowids(std::vector<Record> records) {
    for (auto& record : records)
        RecordTable<Record>::forgetIdentity(record);
    return records;
}

// Runs SQL straight on a store file, beside the store, as another program could.
void runSql(const std::filesystem::path& file, const std::string& sql);

}  // namespace StoreFixtures
