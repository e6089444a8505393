#include "calculation/Sensitivity.h"

double Sensitivity::saving(const ScenarioFigures& current, const ScenarioFigures& future,
                           double casesPerMonth) {
    return ScenarioFigures::wholeUnits(current.costPerMonth(casesPerMonth).avgCPP) -
           ScenarioFigures::wholeUnits(future.costPerMonth(casesPerMonth).avgCPP);
}

std::vector<Sensitivity::Row> Sensitivity::table(const ScenarioFigures& current,
                                                 const ScenarioFigures& future,
                                                 double casesPerMonth) {
    std::vector<Row> rows;
    for (const double change : changes) {
        rows.push_back({Factor::mtr, change,
                        saving(current.withMtrScaled(1 + change), future.withMtrScaled(1 + change),
                               casesPerMonth)});
    }
    for (const double change : changes) {
        rows.push_back(
            {Factor::casesPerMonth, change, saving(current, future, casesPerMonth * (1 + change))});
    }
    return rows;
}
