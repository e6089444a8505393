#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calculator/AxisValueFormatter.h"
#include "platform/NumberFormatter.h"
#include "session/SelecctedCountryProtocol.h"

// The value-axis labels of both charts: the current country's currency text followed,
// without a space, by the number ("€12.5", "€172,800"); "€" when no country is selected.
// The currency is read each time a label is asked for, so it follows a change of country.
class ChartYAxisValueFormatter final : public AxisValueFormatter {
public:
    static constexpr const char* noCountryCurrency = "€";

    using Block = std::function<std::string(double value, ChartAxis axis)>;

    // The charts' form: labels from the number formatter, hasAutoDecimals false.
    ChartYAxisValueFormatter(NumberFormatter formatter,
                             std::shared_ptr<const SelecctedCountryProtocol> country);
    // Labels from `decimals` fraction digits in that locale, hasAutoDecimals true.
    ChartYAxisValueFormatter(int decimals, const std::string& localeName,
                             std::shared_ptr<const SelecctedCountryProtocol> country);
    // Labels are the block's texts, unchanged and without the currency.
    explicit ChartYAxisValueFormatter(Block block);

    // When set, its text is the label.
    Block block;
    // True when the label's fraction digits were chosen for the axis (`decimals`) rather
    // than by a formatter given in.
    bool hasAutoDecimals = false;
    // Without one (and without a block) the label is the currency text alone.
    std::optional<NumberFormatter> formatter;
    // When set, the fraction digits used, both at least and at most, in the formatter's
    // locale.
    std::optional<int> decimals;

    std::string stringForValue(double value, ChartAxis axis) const override;

private:
    std::string currency() const;
    std::optional<std::string> number(double value) const;

    std::shared_ptr<const SelecctedCountryProtocol> country;
};
