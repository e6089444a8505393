#pragma once

#include <cstdint>

#include "catalogue/EntityDescription.h"

// The figures of one scenario of a saved report: the five averages per procedure,
// the shares in percent of each kind of scope, and the cases per month.
struct PDFCalculator final {
    std::int64_t rowid = 0;  // the stored row; 0 until saved
    double avgCapital = 0;
    double avgCleaningCost = 0;
    double avgCPP = 0;
    double avgServiceCost = 0;
    double avgSingleUse = 0;
    double compititorReuseable = 0;
    double compititorSingleUse = 0;
    double digitalQN = 0;
    double fiber = 0;
    double velmoraStoreSingleUse = 0;
    double noOfCases = 0;

    bool operator==(const PDFCalculator&) const = default;

    static const EntityDescription<PDFCalculator>& entity();
};
