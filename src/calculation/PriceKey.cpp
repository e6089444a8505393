#include "calculation/PriceKey.h"

PriceKey PriceKey::item(std::string header, std::string material, std::string usage,
                        std::string item) {
    return {std::move(header), std::move(material), std::move(usage), {std::move(item)}};
}

PriceKey PriceKey::cleaningAndReprocessing(std::string header, std::string material,
                                           std::string usage) {
    return {
        std::move(header), std::move(material), std::move(usage), {cleaningCost, reprocessingCost}};
}

PriceKey PriceKey::exchangePrice(std::string header, std::string material, bool serviceContract) {
    return item(std::move(header), std::move(material), currentUsage,
                serviceContract ? exchangeWithContract : exchangeWithoutContract);
}

std::vector<Condition> PriceKey::conditions() const {
    std::vector<Condition> all = {Condition::equals("header.title", header),
                                  Condition::equals("matarial.title", material),
                                  Condition::equals("usage.title", usage)};
    if (items.size() == 1) {
        all.push_back(Condition::equals("itemDescription.title", items.front()));
    } else {
        std::vector<Condition> alternatives;
        for (const auto& title : items) {
            alternatives.push_back(Condition::equals("itemDescription.title", title));
        }
        all.push_back(Condition::anyOf(std::move(alternatives)));
    }
    return all;
}
