#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/EntityDescription.h"
#include "catalogue/PDFCalculator.h"

// One saved report (not a person): who saved it, for which country, under which
// name and file, whether its figures have been uploaded, and the figures of its two
// scenarios.
struct User final {
    std::int64_t rowid = 0;  // the stored row; 0 until saved
    std::optional<std::string> countryID;
    std::optional<std::string> countryName;
    std::optional<std::string> currency;
    std::optional<std::string> email;
    bool isSynced = false;
    std::optional<std::string> pdfCreationDate;
    std::optional<std::string> pdfFileName;
    std::int16_t userId = 0;
    std::optional<std::string> pdfDescription;
    std::optional<std::string> pdfURL;
    std::optional<PDFCalculator> current;
    std::optional<PDFCalculator> future;

    bool operator==(const User&) const = default;

    static const EntityDescription<User>& entity();
};
