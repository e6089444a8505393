#pragma once

#include <memory>
#include <optional>
#include <string>

// Numbers written for reading in a locale: the locale's decimal separator and digit
// grouping, between a minimum and a maximum number of fraction digits (rounded half to
// even). The locale data is ICU's; a locale name is a POSIX or BCP 47 name such as
// "de_DE", "de_DE.UTF-8" or "de-DE", and a name ICU does not know formats as its root
// locale. Copies are cheap and share the prepared formatter; safe from any thread.
class NumberFormatter final {
public:
    // `none` writes the digits without any separator between groups, as the fixed formats
    // of the results need.
    enum class Grouping { locale, none };

    explicit NumberFormatter(std::string localeName, int minimumFractionDigits = 0,
                             int maximumFractionDigits = 0, Grouping grouping = Grouping::locale);

    const std::string& localeName() const { return locale; }
    int minimumFractionDigits() const { return minimumDigits; }
    int maximumFractionDigits() const { return maximumDigits; }

    // Nothing when ICU cannot format the value. Not-a-number is "NaN", infinity "∞".
    std::optional<std::string> string(double value) const;

private:
    struct Engine;

    std::string locale;
    int minimumDigits;
    int maximumDigits;
    std::shared_ptr<const Engine> engine;
};
