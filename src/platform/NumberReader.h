#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"

// Numbers as a person types them into a field, read back the way NumberWriter writes them
// in the app's language ("en", "de", "fr", "es"; "au" is Australian English), from ICU's
// locale data and never from the process locale. The language's form is tried first: its
// decimal mark, its grouping in threes ("1.234,5" in German, "1,234.5" in English; blanks,
// no-break and narrow no-break spaces group in any language, as French writes them), then
// the plain form every stored text keeps ("-5", "3.5", "1e3"). Blanks around the number
// are dropped; the minus sign U+2212 reads as "-". What neither form reads is refused with
// the reason a person can act on, never taken as 0. It does not deal with what a number
// means (ranges are the caller's). Copies are cheap; safe from any thread.
class NumberReader final {
public:
    enum class Problem {
        empty,       // nothing but blanks
        notANumber,  // neither form reads it
        // A point followed by exactly three digits and no comma ("1.200") in a language
        // whose decimal mark is the comma: a thousand and two hundred, or one point two.
        ambiguous,
        currency,  // a currency sign in it ("€ 12"); the currency is the form's own
        tooLarge,  // well formed, but past the range of a double ("1e400")
    };
    struct Refusal {
        Problem problem = Problem::notANumber;
        // The text as typed, and for an ambiguous one its two readings, grouped first.
        std::string typed;
        double groupedReading = 0;
        double pointReading = 0;

        bool operator==(const Refusal&) const = default;
    };

    static constexpr const char* emptyKey = TextKey::numberRefusedEmpty;
    static constexpr const char* notANumberKey = TextKey::numberRefusedNotANumber;
    static constexpr const char* ambiguousKey = TextKey::numberRefusedAmbiguous;
    static constexpr const char* currencyKey = TextKey::numberRefusedCurrency;
    static constexpr const char* tooLargeKey = TextKey::numberRefusedTooLarge;

    explicit NumberReader(std::string languageCode);

    Result<double, Refusal> decimal(std::string_view typed) const;

    // A figure as a field shows it for editing: the language's decimal mark, no grouping,
    // the shortest digits that read back as the same double ("1234,5" in German); "" when
    // not finite.
    std::string fieldText(double value) const;
    // A stored plain text ("1234.5") as a field shows it; a text that is no plain number
    // is shown as it is.
    std::string fieldText(const std::string& plain) const;
    // The plain form a read figure is stored in ("1234.5"): what NumberText reads back.
    static std::string plain(double value);

    // What the refusal tells the person, in the language of `texts`: what was wrong and the
    // form the field wants ("1234,5"), with both readings of an ambiguous text.
    std::string message(const Refusal& refusal, const TextLookup& texts) const;

private:
    std::optional<double> languageForm(std::string_view text) const;

    std::string mark;
    std::string grouping;
};
