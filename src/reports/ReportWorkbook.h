#pragma once

#include <string>

#include "calculation/ComparisonExport.h"
#include "platform/Result.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/ReportInputs.h"

// The comparison workbook of a saved report, from the inputs the report carries rather than
// today's catalogue: each scenario's figures are the prices its run used (edited ones
// included), its results are the ones the report shows, and the comparison is taken over
// those. No state; any thread.
class ReportWorkbook final {
public:
    // The report's comparison, or why its inputs cannot give one: a scenario whose prices
    // do not list every figure its run looks up, in lookup order, as finite numbers.
    static Result<ComparisonExport, std::string> comparison(const ReportInputs& report);
    // The workbook's bytes (labels through `text`), or why there are none.
    static Result<std::string, std::string> bytes(const ReportInputs& report,
                                                  const TextLookup& text);
};
