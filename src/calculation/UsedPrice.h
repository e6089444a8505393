#pragma once

#include <string>

// One figure a scenario's calculation multiplied, as the user may want to check it:
// what it is (the catalogue titles it was looked up by, or the edited form's section
// and row headings), its value, and whether the edited form gave it.
struct UsedPrice {
    std::string title;
    double value = 0;
    bool edited = false;
    // Whether the scenario's inputs give the figure any weight (a price of a scope with
    // a share of 0 is fetched but multiplied by 0).
    bool used = true;
    // False when the catalogue has no entry under the titles: the figure is then 0, as the
    // lookup counts it, and every face names it so that the 0 is not read as a price.
    bool matched = true;

    bool operator==(const UsedPrice&) const = default;
};
