#include "calculator/CommitteePackContent.h"

#include "calculator/ReportAssumptions.h"
#include "platform/NumberText.h"
#include "platform/TextKey.h"

namespace {

using Scenario = std::optional<ComparisonExport::Scenario>;

// Written in a cell of a scenario that has no such figure (not calculated, or no such share).
constexpr const char* noFigure = "\u2013";

}  // namespace

CommitteePackContent CommitteePackContent::of(const ComparisonExport& compared,
                                              const FiguresText& figures, const TextLookup& text,
                                              const Cover& cover) {
    const NumberWriter& numbers = figures.writer();
    const auto amount = [&](double value) { return numbers.amount(compared.currency, value); };
    const std::string current = text(TextKey::calculatorCurrentUsage);
    const std::string future = text(TextKey::calculatorFutureUsage);
    const std::vector<std::string> scenarioHeader = {"", current, future};

    CommitteePackContent pack;
    pack.title = text(TextKey::calculatorPackTitle);
    const std::pair<const char*, const std::string*> coverLines[] = {
        {TextKey::workbookCountry, &compared.country},
        {TextKey::calculatorPackDate, &cover.date},
        {TextKey::workbookCatalogueLastUpdate, &cover.priceDate},
        {TextKey::workbookCurrency, &compared.currency},
        {TextKey::calculatorPackMadeBy, &cover.madeBy},
        {TextKey::calculatorPackReportName, &cover.reportName},
        {TextKey::calculatorPackNotes, &cover.notes}};
    for (const auto& [key, value] : coverLines) {
        if (!value->empty()) pack.cover.emplace_back(text(key), *value);
    }

    // The inputs of both scenarios, a row each; the future has no competitor shares.
    Table inputs{scenarioHeader, {}};
    using Share = std::string ScenarioInputs::*;
    const std::pair<const char*, Share> shares[] = {
        {TextKey::editInputDigitalQN, &ScenarioInputs::digitalQN},
        {TextKey::editInputFiberZ4S, &ScenarioInputs::fiber},
        {TextKey::editInputSingleUseVelmora, &ScenarioInputs::velmoraStoreSingleUse},
        {TextKey::editInputCompetitor, &ScenarioInputs::compititorReuseable},
        {TextKey::editInputSingleUseCompetitor, &ScenarioInputs::compititorSingleUse}};
    const auto row = [&](const std::string& label, auto cell) {
        std::vector<std::string> cells{label};
        for (const Scenario* scenario : {&compared.current, &compared.future})
            cells.push_back(*scenario ? cell(**scenario) : noFigure);
        inputs.rows.push_back(std::move(cells));
    };
    for (const auto& [key, share] : shares) {
        row(text(key), [&, share = share](const ComparisonExport::Scenario& scenario) {
            const std::string& typed = scenario.figures.inputs.*share;
            if (scenario.figures.tab == CalculationTab::future &&
                share != &ScenarioInputs::digitalQN && share != &ScenarioInputs::fiber &&
                share != &ScenarioInputs::velmoraStoreSingleUse)
                return std::string(noFigure);
            return numbers.percent(NumberText::decimalOrZero(typed), 2);
        });
    }
    row(text(TextKey::calculatorCasesPerMonth), [&](const ComparisonExport::Scenario& scenario) {
        return numbers.count(scenario.figures.inputs.noOfCases);
    });
    row(text(TextKey::calcualtroService), [&](const ComparisonExport::Scenario& scenario) {
        return text(scenario.figures.inputs.serviceContract ? TextKey::workbookTrue
                                                            : TextKey::workbookFalse);
    });
    if (compared.lifeCycleShown()) {
        using Settings = const LifeCycleSettings&;
        const std::pair<const char*, std::function<std::string(Settings)>> settings[] = {
            {TextKey::calculatorLifeCycleServiceLife,
             [&](Settings s) { return numbers.count(s.serviceLifeYears); }},
            {TextKey::calculatorLifeCycleContractFee,
             [&](Settings s) {
                 return s.contractFee ? numbers.amount(compared.currency, *s.contractFee, 2)
                                      : text(TextKey::calculatorLifeCycleContractFeeNotEntered);
             }},
            {TextKey::calculatorLifeCycleEquipmentCost,
             [&](Settings s) { return numbers.amount(compared.currency, s.equipmentCost, 2); }},
            {TextKey::calculatorLifeCycleDiscountRate,
             [&](Settings s) { return numbers.percent(s.discountRatePercent, 2); }}};
        for (const auto& [key, cell] : settings) {
            row(text(key), [&, &cell = cell](const ComparisonExport::Scenario& scenario) {
                return scenario.lifeCycle ? cell(*scenario.lifeCycle) : std::string(noFigure);
            });
        }
    }
    pack.sections.push_back({text(TextKey::calculatorPackInputs), {}, std::move(inputs)});

    // The five results, the costs per procedure the totals take and the three-year totals.
    const ReportAssumptions method = ReportAssumptions::of(compared, figures, text);
    Table results{scenarioHeader, {}};
    using Part = double ScenarioCost::*;
    const std::pair<const char*, Part> parts[] = {
        {TextKey::calcualtroCapital, &ScenarioCost::avgCapital},
        {TextKey::calcualtroCleaningAndReprocessing, &ScenarioCost::avgCleaningCost},
        {TextKey::calcualtroSingleUse, &ScenarioCost::avgSingleUse},
        {TextKey::calcualtroService, &ScenarioCost::avgServiceCost},
        {TextKey::calcualtroAVGTotalCPP, &ScenarioCost::avgCPP}};
    for (const auto& [key, part] : parts) {
        std::vector<std::string> cells{text(key)};
        for (const Scenario* scenario : {&compared.current, &compared.future})
            cells.push_back(*scenario ? amount((*scenario)->cost.*part) : noFigure);
        results.rows.push_back(std::move(cells));
    }
    const auto [currentCPP, futureCPP] = compared.comparison.costPerProcedure();
    const auto [currentTotal, futureTotal] = compared.comparison.threeYearTotals();
    const std::string costPerProcedure = text(TextKey::calculatorCostPerProcedure);
    const std::string threeYears = text(TextKey::calculator3YearsSavings);
    results.rows.push_back({costPerProcedure, amount(currentCPP), amount(futureCPP)});
    results.rows.push_back({threeYears, amount(currentTotal), amount(futureTotal)});
    // The comparison's saving and break-even lines lead the method's sections.
    pack.summary = method.sections.front().lines;
    pack.sections.push_back({text(TextKey::calculatorPackResults),
                             {},
                             std::move(results),
                             method.sections.front().lines});

    // The charts the screen draws, each with its figures beneath.
    const auto twoBars = [&](const std::string& title, double currentValue, double futureValue) {
        return Section{
            title,
            Chart{
                Chart::Kind::scenarios, {{current, 0, currentValue}, {future, 0, futureValue}}, 0},
            Table{{}, {{current, amount(currentValue)}, {future, amount(futureValue)}}}};
    };
    pack.sections.push_back(twoBars(costPerProcedure, currentCPP, futureCPP));
    pack.sections.push_back(twoBars(threeYears, currentTotal, futureTotal));

    if (!compared.tornado.empty()) {
        Section tornado{text(FiguresText::tornadoTitleKey),
                        Chart{Chart::Kind::tornado, {}, compared.exactSavingPerProcedure},
                        Table{{text(FiguresText::tornadoAxisKey),
                               numbers.percent(-100 * Sensitivity::tornadoChange, 0),
                               "+" + numbers.percent(100 * Sensitivity::tornadoChange, 0)},
                              {}}};
        for (const auto& bar : compared.tornado) {
            const std::string label = figures.tornadoLabel(bar);
            tornado.chart->bars.push_back({label, bar.lower, bar.higher});
            tornado.table->rows.push_back(
                {label, figures.amount(bar.lower), figures.amount(bar.higher)});
        }
        pack.sections.push_back(std::move(tornado));
    }
    if (const auto savings = compared.savings(); savings && !compared.sensitivity.empty()) {
        Section sensitivity{text(FiguresText::sensitivityTitleKey),
                            {},
                            Table{{},
                                  {{text(FiguresText::sensitivityBaseKey),
                                    figures.amount(savings->perProcedure)}}}};
        for (const auto& moved : compared.sensitivity)
            sensitivity.table->rows.push_back(
                {figures.sensitivityRow(moved), figures.amount(moved.savingPerProcedure)});
        pack.sections.push_back(std::move(sensitivity));
    }

    // Every price with its source and title, what is counted and left out, and the views
    // beside the maker's figures while they are on.
    for (auto section = method.sections.begin() + 1; section != method.sections.end(); ++section) {
        // A scenario's prices are headed by its name alone on the report's page of prices.
        const bool prices = section->title == current || section->title == future;
        pack.sections.push_back({prices ? method.title + ": " + section->title : section->title,
                                 {},
                                 {},
                                 section->lines});
    }
    return pack;
}
