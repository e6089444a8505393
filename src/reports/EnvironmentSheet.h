#pragma once

#include <array>
#include <string>

#include "calculation/CalculationTab.h"
#include "calculation/ComparisonExport.h"
#include "calculation/EnvironmentParameter.h"
#include "platform/TextLookup.h"
#include "reports/WorkbookContent.h"

// The workbook's Environment sheet, written only while the environmental view is on: every
// input of the view as a cell a reader may change (the preset's values, or as edited), each
// scenario's shares and cases read from the Inputs sheet, and formulas that redo
// Environment::footprint from them, checking as it checks, so that a recalculation gives the
// calculator's carbon and waste per procedure, per year and over three years, and their
// difference (future − current). The preset, the changed inputs and what the view counts and
// leaves out stand beside them. No state beyond a call; any thread.
class EnvironmentSheet final {
public:
    // The figure rows, after the inputs; columns: current, future, difference.
    enum class FigureRow : int {
        check,
        procedures,
        co2ePerProcedure,
        wastePerProcedure,
        co2ePerYear,
        wastePerYear,
        co2eOverThreeYears,
        wasteOverThreeYears,
    };

    // Where the formulas read the calculation's inputs on the Inputs sheet, each named as a
    // formula names it ('Inputs'!B6).
    struct Links {
        // Per scenario (current, future), the shares in the order of EnvironmentInputs
        // (digital, fibre, competitor's reusable, maker's single use, competitor's single
        // use); an empty one is none in that mix.
        std::array<std::array<std::string, 5>, 2> shares;
        std::array<std::string, 2> casesPerMonth;
        std::string monthsInYear;
    };

    struct Formats {
        WorkbookContent::FormatIndex heading;
        WorkbookContent::FormatIndex note;
        WorkbookContent::FormatIndex number;
        WorkbookContent::FormatIndex editableNumber;
    };

    // The sheet of `comparison` (its view on) with `links`.
    static void write(const ComparisonExport& comparison, const TextLookup& text,
                      const Links& links, const Formats& formats, WorkbookContent::Sheet& sheet);

    // "B45": where a figure sits; the difference has no check or procedures.
    static std::string cell(FigureRow row, CalculationTab tab);
    static std::string differenceCell(FigureRow row);
    // "B5": where an input's value sits.
    static std::string inputCell(const EnvironmentParameter& parameter);
};
