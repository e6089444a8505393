#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/EditPriceDataSource.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioInputs.h"
#include "calculation/UsedPrice.h"

// Everything one scenario's run multiplied, once all its prices are there: its inputs,
// the months-per-year factor it read back, and the figures of its four cost parts. The
// arithmetic of the run lives here, so the same costs can be had again for other case
// volumes or repair intervals without asking the store. No I/O; any thread.
struct ScenarioFigures {
    // Each figure the run looked up, in lookup order (the order of `prices`; the future
    // run has no competitor single use).
    enum class Figure {
        capital,
        cleaningDigital,
        cleaningFibre,
        cleaningCompetitor,
        singleUseVelmora,
        singleUseCompetitor,
        mtrDigital,
        mtrFibre,
        exchangeDigital,
        exchangeFibre,
        transactionalDigital,
        transactionalFibre,
    };

    CalculationTab tab = CalculationTab::current;
    ScenarioInputs inputs;
    double monthsInYear = 12;
    // A: the capital of one year, already halved for the future scenario.
    double capital = 0;
    // Cleaning plus reprocessing per procedure: digital, fibre, competitor reusable.
    std::array<double, 3> cleaning{};
    // Price per single-use scope: the maker's, the competitor's (current only).
    std::array<double, 2> singleUsePrice{};
    // Procedures between repairs, price per repair exchange, transactional cost per
    // exchange: the maker's digital scope, then its fibre scope.
    std::array<double, 2> mtr{};
    std::array<double, 2> exchange{};
    std::array<double, 2> transactional{};
    // Every figure above as it was looked up, in lookup order.
    std::vector<UsedPrice> prices;
    // The repair-exchange prices at the other position of the service-contract switch,
    // digital then fibre, so that the workbook can offer the switch. Looked up after the
    // others and kept out of `prices`, whose order the sensitivity and a reopened report
    // match; empty when not known (a report saved before they were kept).
    std::vector<UsedPrice> otherExchange;
    // The figures only the life-cycle view takes, looked up after those and kept apart in the
    // same way: each reusable scope's whole capital price (the maker's digital scope, its
    // fibre scope, the competitor's reusable scope, which the future has none of), then the
    // form's "Annual Service Cost" (the competitor's reusable scope's, the only fee the
    // catalogue has), kept because a report's inputs carry all four; the view takes no fee
    // from it: the fee of the person's own contract is theirs to enter. Empty when not known
    // (a report saved before they were kept).
    std::vector<UsedPrice> lifeCyclePrices;
    static constexpr std::size_t lifeCyclePriceCount = 4;
    // The scenario's stored price form the run read its figures from; none when it read the
    // catalogue's.
    std::optional<EditPriceDataSource> form;

    // What the four cost parts come to over a year of `annualCases` procedures, before
    // they are spread over the cases.
    struct Annual {
        double cases = 0;              // N
        double capital = 0;            // A
        double cleaning = 0;           // B
        double singleUse = 0;          // C
        double digitalExchanges = 0;   // xD
        double fibreExchanges = 0;     // xF
        double exchangeCost = 0;       // D
        double transactionalCost = 0;  // F
    };
    Annual annual(double annualCases) const;

    // The five results for `annualCases` procedures a year, in the run's order of
    // operations: shares from the inputs' texts, A spread over the year.
    ScenarioCost cost(double annualCases) const;
    // The same for a number of cases per month (any real number above 0).
    ScenarioCost costPerMonth(double casesPerMonth) const {
        return cost(casesPerMonth * monthsInYear);
    }
    // A copy whose two repair intervals are `factor` times these.
    ScenarioFigures withMtrScaled(double factor) const;

    // The figures `prices` lists, in its order.
    std::vector<Figure> lookedUp() const;
    double& figure(Figure which);
    double figure(Figure which) const { return const_cast<ScenarioFigures&>(*this).figure(which); }
    // A copy with one figure `factor` times this one's.
    ScenarioFigures withFigureScaled(Figure which, double factor) const;
    // "capital", "mtrDigital": the figure's name as the command line prints it.
    static const char* name(Figure which);

    // A figure shown in whole units: truncated toward zero, 0 when not finite.
    static double wholeUnits(double value);
};
