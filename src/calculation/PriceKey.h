#pragma once

#include <string>
#include <vector>

#include "catalogue/Condition.h"

// Which catalogue prices make up one figure: four titles, compared with the titles
// of the price's header, product, usage and cost item. The item may be one of
// several titles (cleaning or reprocessing), so one lookup adds both up.
struct PriceKey {
    // Header titles: whose scope.
    static constexpr const char* velmora = "VELMORA Reusable";
    static constexpr const char* competitor = "Competitor Reusable";
    // Product titles.
    static constexpr const char* digital = "Dodadir AZ";
    static constexpr const char* fibre = "Ridiv(O4)";
    static constexpr const char* singleUse = "Single Use";
    // Usage titles.
    static constexpr const char* currentUsage = "Current Usage";
    static constexpr const char* futureUsage = "Future Usage";
    // Cost-item titles.
    static constexpr const char* transactionalCost = "Transactional Cost";
    static constexpr const char* exchangeWithContract = "Price per Exchange with Service Contract";
    static constexpr const char* exchangeWithoutContract =
        "Price per Exchange without Service Contract";
    static constexpr const char* cleaningCost = "Cleaning Cost Per Procedure";
    static constexpr const char* reprocessingCost = "Reprocessing Cost Per Procedure";
    static constexpr const char* newCapitalCost = "New Capital Cost Needed";
    static constexpr const char* currentCapitalCost = "Current Capital Cost";
    static constexpr const char* annualServiceCost = "Annual Service Cost";
    static constexpr const char* pricePerScope = "Price per Scope";
    static constexpr const char* redBagDisposalCost = "Red Bag Disposal Cost";
    static constexpr const char* meanTimeToRepair = "MTR (Mean time to Repair)";

    std::string header;
    std::string material;
    std::string usage;
    std::vector<std::string> items;  // any of them
    // Whoever's scope: the header title is not compared.
    bool anyHeader = false;

    static PriceKey item(std::string header, std::string material, std::string usage,
                         std::string item);
    // Cleaning plus reprocessing of one scope.
    static PriceKey cleaningAndReprocessing(std::string header, std::string material,
                                            std::string usage);
    // The price of one repair exchange, chosen by the service-contract switch. Only
    // current-usage items exist, so the future scenario reads these too.
    static PriceKey exchangePrice(std::string header, std::string material, bool serviceContract);
    // One item of a product under any header.
    static PriceKey anyHeaderItem(std::string material, std::string usage, std::string item);

    // All four (three without the header) must hold; the item condition is a disjunction when the
    // key has several.
    std::vector<Condition> conditions() const;
};
