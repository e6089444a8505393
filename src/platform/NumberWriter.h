#pragma once

#include <cstdint>
#include <string>

// Every figure the app writes for reading beyond the fixed formats (the results' plain
// whole amounts, the charts' value axis in the device's locale): savings, percentages,
// break-even values, notes and table rows. Grouping and the decimal mark follow the app's
// language, given by its code ("en", "de", "fr", "es"; the catalogue's "au" is Australian
// English), from ICU's locale data and never from the process locale. A no-break space
// keeps a number with its unit or "%", so that a line never breaks between them. Negative
// figures carry the minus sign U+2212; a figure that is not finite is written as 0.
// Copies are cheap; safe from any thread.
class NumberWriter final {
public:
    static constexpr const char* noBreakSpace = "\u00A0";
    static constexpr const char* minusSign = "\u2212";

    explicit NumberWriter(std::string languageCode);

    const std::string& languageCode() const { return language; }

    // The currency text as the catalogue writes it, then the figure: "€136,080" in English,
    // "€136.080" in German. With no fraction digits the figure is truncated toward zero,
    // as every whole amount the app shows; with some it is rounded to exactly that many
    // ("€1,852.80"). A currency text that ends in a letter ("EUR", "CHF") is kept apart
    // from the digits by a no-break space; a negative amount reads "−€1,234".
    std::string amount(const std::string& currency, double value, int fractionDigits = 0) const;
    // "33.4 %" in English, "33,4 %" in German: at most `maximumFractionDigits` places, no
    // trailing zeros, a no-break space before the "%".
    std::string percent(double value, int maximumFractionDigits = 1) const;
    // "478.3", "1,000.25", "8": at most `maximumFractionDigits` places, no trailing zeros.
    std::string decimal(double value, int maximumFractionDigits) const;
    // "1,000" in English, "1.000" in German.
    std::string count(std::int64_t value) const;
    // The figure followed by its unit, joined by a no-break space: "16.4 procedures".
    static std::string withUnit(const std::string& figure, const std::string& unit);

    // The language's decimal mark: "." in English, "," in German.
    std::string decimalMark() const;
    // A figure as a spreadsheet reads a cell: the shortest digits that read back as the same
    // double, no grouping, an ASCII "-", `mark` as the decimal mark; "" when not finite.
    static std::string cellNumber(double value, const std::string& mark = ".");

    // The fixed format of the results: the figure truncated toward zero as a plain integer
    // in ASCII digits, no grouping, the same in every language ("566", "-2", "0" for -0.5).
    // Written from the double, so a figure past the 64-bit range still reads as its whole
    // number instead of wrapping.
    static std::string plainWholeNumber(double value);

private:
    // `value` rounded to between `minimumDigits` and `maximumDigits` places in the
    // language's form, its sign as U+2212 (none when the written figure is zero).
    std::string written(double value, int minimumDigits, int maximumDigits) const;

    std::string language;
    std::string localeName;
};
