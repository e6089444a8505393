#include "calculator/AmountText.h"

#include "platform/CurrencyName.h"
#include "platform/NumberWriter.h"

std::string AmountText::shown(const std::string& currency, double value) {
    return currency + wholeNumber(value);
}

std::string AmountText::wholeNumber(double value) {
    return NumberWriter::plainWholeNumber(value);
}

std::string AmountText::spoken(const std::string& currency, double value,
                               const std::string& languageCode) {
    return CurrencyName::spoken(currency, wholeNumber(value), languageCode);
}
