#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "platform/NumberReader.h"

// What a person may type into a number field, and what each language makes of it: the
// number meant, or the reason it is refused. One table for every place that reads typed
// numbers (the reader itself, the price form, the life-cycle fields, velmora-cli
// edit-prices), so that all of them read a text alike.
namespace TypedNumbers {

using Reading = std::variant<double, NumberReader::Problem>;

inline constexpr std::array<const char*, 4> languages = {"en", "de", "fr", "es"};

struct Row {
    const char* rule;
    std::string typed;
    // In the order of `languages`.
    std::array<Reading, 4> readings;
};

using P = NumberReader::Problem;
constexpr auto notANumber = P::notANumber;

inline const Row rows[] = {
    {"FrenchGroupingWithABlank", "1 234,50", {notANumber, 1234.5, 1234.5, 1234.5}},
    {"DecimalComma", "1234,5", {notANumber, 1234.5, 1234.5, 1234.5}},
    {"PointGroupingWithDecimalComma", "1.234,5", {notANumber, 1234.5, notANumber, 1234.5}},
    {"PointAndThreeDigitsIsAmbiguousWhereTheCommaIsTheMark",
     "1.200",
     {1.2, P::ambiguous, P::ambiguous, P::ambiguous}},
    {"PointAndTwoDigitsIsTheDecimalPoint", "1.20", {1.2, 1.2, 1.2, 1.2}},
    {"PlainDecimalPointReadsEverywhere", "3.5", {3.5, 3.5, 3.5, 3.5}},
    {"CommaIsNoDecimalMarkInEnglish", "3,5", {notANumber, 3.5, 3.5, 3.5}},
    {"EnglishGrouping", "1,234.5", {1234.5, notANumber, notANumber, notANumber}},
    {"NegativeNumber", "-5", {-5.0, -5.0, -5.0, -5.0}},
    {"MinusSignAsTheAppWritesIt", "\u22125", {-5.0, -5.0, -5.0, -5.0}},
    {"EmptyText", "", {P::empty, P::empty, P::empty, P::empty}},
    {"OnlyBlanks", "  ", {P::empty, P::empty, P::empty, P::empty}},
    {"TrailingLetter", "12a", {notANumber, notANumber, notANumber, notANumber}},
    {"Exponent", "1e3", {1000.0, 1000.0, 1000.0, 1000.0}},
    {"CurrencySign", "\u20AC 12", {P::currency, P::currency, P::currency, P::currency}},
    {"NoBreakSpaceGroups", "1\u00A0234,5", {notANumber, 1234.5, 1234.5, 1234.5}},
    {"NarrowNoBreakSpaceGroups", "1\u202F234,5", {notANumber, 1234.5, 1234.5, 1234.5}},
    {"BlanksAroundAreDropped", " 42 ", {42.0, 42.0, 42.0, 42.0}},
    {"PastTheRangeOfADouble", "1e400", {P::tooLarge, P::tooLarge, P::tooLarge, P::tooLarge}},
};

}  // namespace TypedNumbers
