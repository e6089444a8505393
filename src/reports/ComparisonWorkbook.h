#pragma once

#include <cstddef>
#include <string>

#include "calculation/CalculationTab.h"
#include "calculation/ComparisonExport.h"
#include "platform/Result.h"
#include "platform/TextLookup.h"

// The comparison as an .xlsx workbook that a reader can audit and change:
// - Inputs: the shares, each scenario's cases per month and those of the three-year totals,
//   the switches, every figure the calculations multiplied with its title and origin
//   (catalogue or edited), the catalogue's date, the model's constants (months of the
//   totals, the future capital's factor) as labelled cells, and both exchange prices of each
//   scope, of which the service-contract switch picks one; the cells a reader may change are
//   filled, each read by a formula, and a note says so.
// - Model: formulas over Inputs that give both scenarios' cost per procedure, its parts,
//   the three-year totals and the saving, truncating where the calculator truncates. A
//   scenario whose cases or shares the calculator would refuse shows a message and zeros.
// - Sensitivity: the saving as MTR and the case volume move, and the break-even volume,
//   as figures computed here (they do not follow edits).
// - Life cycle, only while the view is on: formulas over Inputs that redo each scenario's
//   life-cycle cost (LifeCycle::cost) from the view's block of the Inputs sheet (each reusable
//   scope's whole capital price, the service life, the contract's fee, the reprocessing
//   equipment, one discount rate), refusing as the calculator refuses; the view's rules, and
//   which view favours the proposal, also said on the Model sheet. With the view off the
//   workbook has none of it.
// Every formula carries its result, so a viewer that does not recalculate still shows the
// figures. Labels are the string tables' texts, through `text`. No state beyond a call;
// any thread.
class ComparisonWorkbook final {
public:
    // The figures of a scenario on the Inputs sheet, in this order. The future scenario
    // has no competitor single-use price, and its capital row holds the sum before halving.
    using Figure = ScenarioFigures::Figure;
    static constexpr std::size_t figureCount = 12;

    // The rows of the Model sheet; the comparison rows have the current column only.
    enum class ModelRow : int {
        check = 1,
        annualCases,
        annualCapital,
        annualCleaning,
        annualSingleUse,
        digitalExchanges,
        fibreExchanges,
        exchangeCost,
        transactionalCost,
        avgCapital = 11,
        avgCleaningCost,
        avgSingleUse,
        avgServiceCost,
        // F / N: with it the five parts above add up to avgCPP.
        avgTransactionalCost,
        avgCPP,
        costPerProcedure,
        threeYearTotal,
        savingPerProcedure,
        savingThreeYears,
        savingPercent,
        // Which view favours the proposal; only while the life-cycle view is on.
        lifeCycleFavours,
        futureFormNote = 23,
        // Only when a scenario's figures lack the exchange prices of the other contract.
        exchangeFixedNote,
    };

    // The rows of the Life cycle sheet: each part per year, then per procedure.
    enum class LifeCycleRow : int {
        check = 1,
        procedures,
        perYearHeading,
        capitalPerYear,
        contractPerYear,
        equipmentPerYear,
        perUsePerYear,
        perProcedureHeading,
        capitalPerProcedure,
        contractPerProcedure,
        equipmentPerProcedure,
        perUsePerProcedure,
        costPerProcedure,
        yearlyCost,
        threeYearCost,
        favours = 17,
        firstRule = 19,
    };

    ComparisonWorkbook(ComparisonExport comparison, std::string lastUpdate, TextLookup text);

    // The workbook's bytes, or what stopped them, logged: the workbook module that writes
    // it (WorkbookModule) cannot be loaded, or libxlsxwriter refused it. It is written
    // through a private file in the application's temporary folder, removed afterwards.
    Result<std::string, std::string> bytes() const;

    // Where a figure sits: "B16" on the Inputs sheet, "C13" on the Model sheet, "B14" on the
    // Life cycle sheet.
    static std::string inputCell(Figure figure, CalculationTab tab);
    static std::string modelCell(ModelRow row, CalculationTab tab);
    static std::string lifeCycleCell(LifeCycleRow row, CalculationTab tab);

private:
    ComparisonExport comparison;
    std::string lastUpdate;
    TextLookup text;
};
