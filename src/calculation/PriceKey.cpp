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

PriceKey PriceKey::anyHeaderItem(std::string material, std::string usage, std::string item) {
    PriceKey key = PriceKey::item("", std::move(material), std::move(usage), std::move(item));
    key.anyHeader = true;
    return key;
}

std::vector<Condition> PriceKey::conditions() const {
    std::vector<Condition> all;
    if (!anyHeader) all.push_back(Condition::equals("header.title", header));
    all.push_back(Condition::equals("matarial.title", material));
    all.push_back(Condition::equals("usage.title", usage));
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
