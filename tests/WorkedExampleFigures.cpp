#include "WorkedExampleFigures.h"

namespace WorkedExamples {

const ScenarioInputs currentInputs{"40", "30", "10", "10", "10", 20, true};
const ScenarioInputs futureInputs{"60", "20", "", "20", "", 20, true};
const ScenarioCost currentCost{312.5, 38, 170, 135888.0 / 240, 44};
const ScenarioCost futureCost{125, 31, 170, 87752.0 / 240, 9200.0 / 240};

ScenarioFigures currentFigures() {
    ScenarioFigures figures;
    figures.tab = CalculationTab::current;
    figures.inputs = currentInputs;
    figures.capital = 75000;
    figures.cleaning = {50, 40, 60};
    figures.singleUsePrice = {900, 800};
    figures.mtr = {100, 50};
    figures.exchange = {5000, 4000};
    figures.transactional = {200, 150};
    return figures;
}

ScenarioFigures futureFigures() {
    ScenarioFigures figures;
    figures.tab = CalculationTab::future;
    figures.inputs = futureInputs;
    figures.capital = 30000;
    figures.cleaning = {40, 35, 60};
    figures.singleUsePrice = {850, 0};
    figures.mtr = {120, 60};
    figures.exchange = {5000, 4000};
    figures.transactional = {180, 120};
    return figures;
}

}  // namespace WorkedExamples
