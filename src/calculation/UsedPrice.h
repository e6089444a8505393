#pragma once

#include <optional>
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
    // For a figure the form gave, the catalogue's figure under the same titles; none for a
    // catalogue figure, or where it is not known (a report saved before it was kept).
    std::optional<double> catalogueValue = std::nullopt;
    // The catalogue's own date of the figure ("yyyy-MM-dd" as the catalogue sends it), the
    // latest of them for a figure summed from several prices; none for an edited figure,
    // whose source is the form, nor where the catalogue gave none.
    std::optional<std::string> priceDate = std::nullopt;

    // Whether the form changed the figure: edited, and not the catalogue's own (a figure whose
    // catalogue value is not known counts as changed, as every edited one did before).
    bool modified() const { return edited && (!catalogueValue || *catalogueValue != value); }

    bool operator==(const UsedPrice&) const = default;
};
