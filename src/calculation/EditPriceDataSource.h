#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "calculation/EditPriceSection.h"
#include "platform/Decoded.h"
#include "platform/UserDefaults.h"

// The price editing form as one record: its sections in display order, each with its
// rows. This is what is stored as a scenario's edited prices and what the price lookup
// reads by section and row position.
struct EditPriceDataSource {
    // The fixed layout the price lookup reads by position: five price groups, then the save
    // row's section.
    static constexpr std::array<std::size_t, 6> rowsPerSection = {4, 4, 3, 4, 3, 1};

    std::vector<EditPriceSection> sections;

    // A new form with the same sections, for editing apart from this one.
    EditPriceDataSource copy() const { return *this; }

    bool operator==(const EditPriceDataSource&) const = default;
};

// The key "sections", required when reading.
void to_json(nlohmann::json& out, const EditPriceDataSource& form);

// JSON bytes. Texts that are not valid UTF-8 are written with replacement characters,
// so encoding never fails.
Bytes encodeEditPriceDataSource(const EditPriceDataSource& form);
// The form, or the reason and place of the first fault; never throws.
Decoded<EditPriceDataSource> decodeEditPriceDataSource(const Bytes& bytes);
