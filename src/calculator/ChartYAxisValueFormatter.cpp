#include "calculator/ChartYAxisValueFormatter.h"

ChartYAxisValueFormatter::ChartYAxisValueFormatter(
    NumberFormatter formatter, std::shared_ptr<const SelecctedCountryProtocol> country)
    : formatter(std::move(formatter)), country(std::move(country)) {}

ChartYAxisValueFormatter::ChartYAxisValueFormatter(
    int decimals, const std::string& localeName,
    std::shared_ptr<const SelecctedCountryProtocol> country)
    : hasAutoDecimals(true),
      formatter(NumberFormatter(localeName, decimals, decimals)),
      decimals(decimals),
      country(std::move(country)) {}

ChartYAxisValueFormatter::ChartYAxisValueFormatter(Block block) : block(std::move(block)) {}

std::string ChartYAxisValueFormatter::stringForValue(double value, ChartAxis axis) const {
    if (block) return block(value, axis);
    return currency() + number(value).value_or("");
}

std::string ChartYAxisValueFormatter::currency() const {
    const std::optional<CountryModel> selected = country ? country->countryModel() : std::nullopt;
    return selected ? selected->currency : noCountryCurrency;
}

std::optional<std::string> ChartYAxisValueFormatter::number(double value) const {
    if (!formatter) return std::nullopt;
    if (decimals && (*decimals != formatter->minimumFractionDigits() ||
                     *decimals != formatter->maximumFractionDigits())) {
        return NumberFormatter(formatter->localeName(), *decimals, *decimals).string(value);
    }
    return formatter->string(value);
}
