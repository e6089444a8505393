#pragma once

#include <string>

// A currency as a screen reader says it after an amount: "euros" after 566 in English,
// "Euro" in German, "euro" after 1, from ICU's locale data and plural rules. The currency
// is given as the catalogue writes it: a symbol ("€", "£", "A$", "$") or an ISO 4217 code
// ("EUR"); a text that names no currency ICU knows is said as it is written. Safe from any
// thread.
class CurrencyName final {
public:
    // "566 euros": the whole number as written, then the currency's name in `languageCode`.
    static std::string spoken(const std::string& currency, const std::string& wholeNumber,
                              const std::string& languageCode);
    // The ISO 4217 code of a symbol or code; empty when it is neither.
    static std::string isoCode(const std::string& currency);
};
