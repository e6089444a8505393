#pragma once

#include <string>

// What one row of the country screen shows and reports.
struct SelectCountryCellViewModel {
    std::string name;
    bool isSelected = false;
    bool isSelectable = false;
    std::string countryCode;

    bool operator==(const SelectCountryCellViewModel&) const = default;
};
