#include "calculator/CalculatorViewModel.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>

#include "CalculatorStoreTest.h"
#include "CatalogueFixture.h"
#include "NamedCase.h"
#include "WorkedExamples.h"
#include "calculation/EnvironmentPreset.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/EditPriceViewModel.h"
#include "calculator/StoreDefaultPriceLookup.h"
#include "calculator/StoreScenarioRunner.h"
#include "catalogue/SharedDB.h"
#include "platform/MainQueue.h"
#include "reports/ReportFigures.h"
#include "reports/ReportInputs.h"
#include "shell/AppDependencies.h"

namespace {

using K = PriceKey;
using Chart = std::tuple<double, double, std::int64_t>;
using Texts = CalculatorViewModel::ResultTexts;

const CalculationTab current = CalculationTab::current;
const CalculationTab future = CalculationTab::future;

// What the screen was told, in order.
struct ScreenRecord {
    int casesChanged = 0;
    std::vector<CalculationTab> results;
    std::vector<Chart> charts;
    std::vector<std::string> toasts;
};

class CalculatorViewModelTest : public CalculatorStoreTest {
protected:
    void SetUp() override {
        CalculatorStoreTest::SetUp();
        selectCountry("€");
        model = make();
    }

    // A screen loaded afresh; with `report`, one opened from that saved report.
    std::shared_ptr<CalculatorViewModel> make(std::optional<ReportInputs> report = std::nullopt) {
        auto made = CalculatorViewModel::create(
            AppDependencies::standard().scenarioRunner(), country, UserDefaults::standard(),
            NotificationCenter::defaultCenter(), reportForm, AppDependencies::standard().texts);
        made->reportToReopen = std::move(report);
        auto& observer = made->observer;
        observer.casesChanged = [this] {
            EXPECT_TRUE(MainQueue::isMainThread());
            ++screen.casesChanged;
        };
        observer.resultChanged = [this](CalculationTab tab) {
            EXPECT_TRUE(MainQueue::isMainThread());
            screen.results.push_back(tab);
        };
        observer.onChartsChanged = [this](double currentCPP, double futureCPP, std::int64_t cases) {
            screen.charts.emplace_back(currentCPP, futureCPP, cases);
        };
        observer.showToast = [this](const std::string& text) { screen.toasts.push_back(text); };
        made->viewDidLoad();
        made->viewWillAppear();
        return made;
    }

    // The worked examples' shares and switches as typed, and 20 cases per month.
    void typeWorkedExamples() {
        const auto& c = WorkedExamples::currentInputs;
        model->currentFields = {c.digitalQN,
                                c.fiber,
                                c.velmoraStoreSingleUse,
                                c.compititorReuseable,
                                c.compititorSingleUse,
                                "",
                                true};
        const auto& f = WorkedExamples::futureInputs;
        model->futureFields = {f.digitalQN, f.fiber, f.velmoraStoreSingleUse, "", true};
        model->caseFieldDidEndEditing("20");
    }

    // Presses the tab's calculate button and waits until the screen is told its result.
    void calculate(CalculationTab tab) {
        const size_t before = screen.results.size();
        model->calculateButtonPressed(tab);
        ASSERT_TRUE(loop.runUntil([&] { return screen.results.size() > before; }));
    }

    // Waits until the screen has been told of `count` results in all.
    void waitForResults(size_t count) {
        ASSERT_TRUE(loop.runUntil([&] { return screen.results.size() >= count; }));
    }

    ReportForm reportForm;
    ScreenRecord screen;
    std::shared_ptr<CalculatorViewModel> model;
};

const Texts currentExampleTexts{"€566", "€312", "€38", "€44", "€170"};
const Texts futureExampleTexts{"€365", "€125", "€31", "€38", "€170"};
const Texts zeros{"€0", "€0", "€0", "€0", "€0"};

}  // namespace

TEST_F(CalculatorViewModelTest, WorkedExamplesGiveTheExpectedFiguresTextsAndReport) {
    typeWorkedExamples();
    calculate(current);
    EXPECT_EQ(model->currentResult, currentExampleTexts);
    EXPECT_EQ(model->currentCPP, 566);
    EXPECT_TRUE(model->canUserEditPrice);
    calculate(future);
    EXPECT_EQ(model->futureResult, futureExampleTexts);
    EXPECT_EQ(model->futureCPP, 365);
    EXPECT_EQ(screen.charts, (std::vector<Chart>{{566, 0, 20}, {566, 365, 20}}));
    EXPECT_EQ(model->comparison().threeYearTotals(), std::pair(407520.0, 262800.0));
    EXPECT_TRUE(screen.toasts.empty());

    const SyncPDF pdf = reportForm.read();
    EXPECT_DOUBLE_EQ(pdf.average_cpp, 135888.0 / 240);
    EXPECT_DOUBLE_EQ(pdf.average_capital, 312.5);
    EXPECT_DOUBLE_EQ(pdf.average_cleaning_reprocessing, 38);
    EXPECT_DOUBLE_EQ(pdf.average_single_use, 170);
    EXPECT_DOUBLE_EQ(pdf.average_service_cost, 44);
    EXPECT_EQ(std::tuple(pdf.velmora_digita_qn, pdf.velmora_fiber_z4, pdf.competitor_reusable,
                         pdf.velmora_single_use, pdf.competitor_single_use),
              std::tuple(40.0, 30.0, 10.0, 10.0, 10.0));
    EXPECT_DOUBLE_EQ(pdf.average_cpp_future, 87752.0 / 240);
    EXPECT_DOUBLE_EQ(pdf.average_capital_future, 125);
    EXPECT_DOUBLE_EQ(pdf.average_cleaning_reprocessing_future, 31);
    EXPECT_DOUBLE_EQ(pdf.average_single_use_future, 170);
    EXPECT_DOUBLE_EQ(pdf.average_service_cost_future, 9200.0 / 240);
    EXPECT_EQ(std::tuple(pdf.future_digita_qn, pdf.future_fiber_z4, pdf.future_single_use),
              std::tuple(60.0, 20.0, 20.0));
    EXPECT_EQ(pdf.cases_per_month, 20);
    EXPECT_TRUE(pdf.currentServiceCostEnabled);
    EXPECT_TRUE(pdf.futureServiceCostEnabled);
}

TEST_F(CalculatorViewModelTest, CasesPerMonthAreSharedByBothFields) {
    struct Step {
        const char* rule;
        std::function<void(CalculatorViewModel&)> action;
        std::int64_t cases;
    };
    const Step steps[] = {
        {"subtract at 0 stays 0", [](auto& m) { m.subCaseButtonPressed(); }, 0},
        {"add", [](auto& m) { m.addCaseButtonPressed(); }, 1},
        {"25 typed in the future field", [](auto& m) { m.caseFieldDidEndEditing("25"); }, 25},
        {"subtract", [](auto& m) { m.subCaseButtonPressed(); }, 24},
        {"invalid text counts 0", [](auto& m) { m.caseFieldDidEndEditing("2 5"); }, 0},
        {"negative text is taken as typed", [](auto& m) { m.caseFieldDidEndEditing("-3"); }, -3},
        {"subtract below 1 does nothing", [](auto& m) { m.subCaseButtonPressed(); }, -3},
        {"past the integer range counts 0",
         [](auto& m) { m.caseFieldDidEndEditing("99999999999999999999"); }, 0},
        {"add stops at the largest integer",
         [](auto& m) {
             m.caseFieldDidEndEditing("9223372036854775807");
             m.addCaseButtonPressed();
         },
         std::numeric_limits<std::int64_t>::max()},
    };
    int told = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rule);
        step.action(*model);
        EXPECT_EQ(model->noOfcasesPerMonth, step.cases);
        EXPECT_EQ(model->currentFields.noOfCases, std::to_string(step.cases));
        EXPECT_EQ(model->futureFields.noOfCases, std::to_string(step.cases));
        EXPECT_GT(screen.casesChanged, told);
        told = screen.casesChanged;
    }
}

TEST_F(CalculatorViewModelTest, CurrentCalculationReadsItsOwnCaseField) {
    typeWorkedExamples();
    model->caseFieldDidEndEditing("25");
    EXPECT_EQ(model->currentFields.noOfCases, "25");
    // Typed into the current field, its editing not ended: the current calculation
    // reads it, the shared count keeps 25.
    model->currentFields.noOfCases = "20";
    calculate(current);
    EXPECT_EQ(model->currentResult, currentExampleTexts);
    EXPECT_EQ(reportForm.read().cases_per_month, 20);
    EXPECT_EQ(screen.charts.back(), Chart(566, 0, 25));
    // The future calculation reads the shared count: capital 30000 over 300 cases.
    calculate(future);
    EXPECT_EQ(model->futureResult.capital, "€100");
    EXPECT_EQ(reportForm.read().cases_per_month, 25);
}

namespace {

struct RefusedCase {
    const char* rule;
    CalculationTab tab;
    std::function<void(CalculatorViewModel&)> mistype;
};

class CalculatorRefusedTest : public CalculatorViewModelTest,
                              public testing::WithParamInterface<RefusedCase> {};

std::vector<RefusedCase> refusedCases() {
    return {
        {"CurrentSharesAddUpTo90", current,
         [](auto& m) { m.currentFields.compititorSingleUse = ""; }},
        {"CurrentCases0", current, [](auto& m) { m.currentFields.noOfCases = "0"; }},
        {"CurrentCasesWithABlank", current, [](auto& m) { m.currentFields.noOfCases = "20 "; }},
        {"FutureSharesAsDecimalsCount0", future,
         [](auto& m) { m.futureFields.velmoraStoreSingleUse = "20.0"; }},
        {"FutureWithNoCases", future, [](auto& m) { m.caseFieldDidEndEditing("0"); }},
    };
}

}  // namespace

TEST_P(CalculatorRefusedTest, RefusedCalculationShowsZerosAndTheToast) {
    const RefusedCase& c = GetParam();
    screen = {};
    model = make();
    typeWorkedExamples();
    // A successful calculation of the other tab first: its figure stays.
    const CalculationTab other = c.tab == current ? future : current;
    calculate(other);
    const double otherCPP = other == current ? model->currentCPP : model->futureCPP;
    ASSERT_GT(otherCPP, 0);
    const SyncPDF before = reportForm.read();

    c.mistype(*model);
    model->calculateButtonPressed(c.tab);
    EXPECT_EQ(c.tab == current ? model->currentCPP : model->futureCPP, 0);
    EXPECT_EQ(c.tab == current ? model->currentResult : model->futureResult, zeros);
    EXPECT_EQ(other == current ? model->currentCPP : model->futureCPP, otherCPP);
    EXPECT_FALSE(model->canUserEditPrice);
    EXPECT_EQ(screen.toasts,
              std::vector<std::string>{AppDependencies::standardLocalization().localizedString(
                  "TextField.Invalid.Entry")});
    EXPECT_EQ(screen.results.back(), c.tab);
    const auto [chartCurrent, chartFuture, chartCases] = screen.charts.back();
    EXPECT_EQ(chartCurrent, model->currentCPP);
    EXPECT_EQ(chartFuture, model->futureCPP);
    EXPECT_EQ(chartCases, model->noOfcasesPerMonth);
    // The upload carries what the report shows: the refused scenario's shares and results
    // are 0, the other scenario's stay.
    const SyncPDF after = reportForm.read();
    const auto part = [](CalculationTab tab, const SyncPDF& form) {
        PDFCalculator figures =
            tab == current ? ReportFigures::current(form) : ReportFigures::future(form);
        figures.noOfCases = 0;  // one count for both, the refused action's
        return figures;
    };
    EXPECT_EQ(part(c.tab, after), PDFCalculator{});
    EXPECT_EQ(part(other, after), part(other, before));
}

INSTANTIATE_TEST_SUITE_P(CalculatorViewModel, CalculatorRefusedTest,
                         testing::ValuesIn(refusedCases()), NamedCase());

TEST_F(CalculatorViewModelTest, ResultPressedLaterWinsOverAnEarlierOneStillRunning) {
    typeWorkedExamples();
    model->currentCalculateButtonPressed();
    model->currentFields.digitalQN = "";  // refused while the first run is under way
    model->currentCalculateButtonPressed();
    AppDependencies::standardStore().readQueue().waitUntilAllOperationsAreFinished();
    loop.drain();
    EXPECT_EQ(model->currentCPP, 0);
    EXPECT_EQ(model->currentResult, zeros);
    EXPECT_FALSE(model->canUserEditPrice);
}

TEST_F(CalculatorViewModelTest, AmountsShowTheCurrencyAndTheWholeNumber) {
    CatalogueFixture::clear();
    const std::string cur = K::currentUsage;
    CatalogueFixture::write({{cur, K::competitor, K::singleUse, K::pricePerScope, "566.9"},
                             {cur, K::velmora, K::digital, K::meanTimeToRepair, "100"},
                             {cur, K::velmora, K::fibre, K::meanTimeToRepair, "50"}});
    struct Case {
        const char* rule;
        std::optional<std::string> currency;
        std::string shown;
    };
    const Case cases[] = {{"euro", "€", "€566"}, {"no country", std::nullopt, "566"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        selectCountry(c.currency);
        model->viewWillAppear();
        model->currentFields = {"", "", "", "", "100", "10", false};
        calculate(current);
        EXPECT_EQ(model->currentResult.avgCPP, c.shown);
        EXPECT_EQ(model->currentResult.singleUse, c.shown);
        EXPECT_EQ(model->currentCPP, 566);
        EXPECT_DOUBLE_EQ(reportForm.read().average_cpp, 566.9);
    }
}

TEST_F(CalculatorViewModelTest, SavedPriceFormRerunsOnlyTabsWithAStoredForm) {
    typeWorkedExamples();
    calculate(current);
    calculate(future);
    const auto open = [&](CalculationTab tab) {
        auto form = EditPriceViewModel::create(
            tab, AppDependencies::standard().defaultPriceLookup(), country,
            UserDefaults::standard(), NotificationCenter::defaultCenter(),
            AppDependencies::standard().texts);
        form->load();
        EXPECT_TRUE(loop.runUntil([&] { return !form->isLoadingDefaults(); }));
        return form;
    };

    // Future single-use price halved; the stored future capital is the maker's two
    // scopes only: (25000 + 48 x 425 + 7440 + 9200 + 312) / 240 = 259.8.
    const auto futureForm = open(future);
    ASSERT_EQ(futureForm->updateValue(8, "425"), EditPriceViewModel::Edit::stored);
    const size_t before = screen.results.size();
    futureForm->save();
    waitForResults(before + 1);
    loop.drain();
    EXPECT_EQ(std::vector(screen.results.begin() + before, screen.results.end()),
              std::vector{future});
    EXPECT_EQ(model->futureCPP, 259);
    EXPECT_EQ(model->futureResult.singleUse, "€85");
    EXPECT_EQ(model->currentResult, currentExampleTexts);

    // Now both have a form: both rerun, current first.
    const auto currentForm = open(current);
    ASSERT_EQ(currentForm->updateValue(15, "400"), EditPriceViewModel::Edit::stored);
    currentForm->save();
    waitForResults(before + 3);
    EXPECT_EQ(std::vector(screen.results.begin() + before + 1, screen.results.end()),
              (std::vector{current, future}));
    // Competitor single use at 400: C = 24 x 900 + 24 x 400 = 31200.
    EXPECT_EQ(model->currentResult.singleUse, "€130");
    EXPECT_EQ(model->futureCPP, 259);
}

// A stored form gives every figure it covers, but only a figure it changed is said to be
// edited: the rows left at their catalogue defaults read "catalogue" on the price page and in
// the workbook. The future capital differs from the catalogue's though no row was touched: an
// edited future form counts the maker's reusable scopes only.
TEST_F(CalculatorViewModelTest, OnlyAFigureTheFormChangedIsSaidToBeEdited) {
    typeWorkedExamples();
    calculate(current);
    calculate(future);
    auto form = EditPriceViewModel::create(
        future, AppDependencies::standard().defaultPriceLookup(), country, UserDefaults::standard(),
        NotificationCenter::defaultCenter(), AppDependencies::standard().texts);
    form->load();
    ASSERT_TRUE(loop.runUntil([&] { return !form->isLoadingDefaults(); }));
    ASSERT_EQ(form->updateValue(8, "425"), EditPriceViewModel::Edit::stored);
    const size_t before = screen.results.size();
    form->save();
    waitForResults(before + 1);
    loop.drain();

    const auto& figures = model->run(future)->figures;
    const auto lookedUp = figures.lookedUp();
    const FiguresText texts = model->figuresText();
    const std::string edited =
        " (" + AppDependencies::standard().texts.text(FiguresText::editedKey) + ")";
    const std::string catalogue =
        " (" + AppDependencies::standard().texts.text(FiguresText::catalogueKey) + ")";
    for (size_t i = 0; i < lookedUp.size(); ++i) {
        const UsedPrice& price = figures.prices[i];
        const bool changed = lookedUp[i] == ScenarioFigures::Figure::singleUseVelmora ||
                             lookedUp[i] == ScenarioFigures::Figure::capital;
        SCOPED_TRACE(price.title);
        EXPECT_EQ(price.modified(), changed);
        // Exchange and transactional prices come from the catalogue whatever the form.
        const std::string said = texts.usedPrice(price);
        EXPECT_TRUE(said.ends_with(changed ? edited : catalogue)) << said;
    }
}

// Each catalogue figure carries its prices' own date, the latest for one summed from several;
// a figure the form gave has none. The embedded inputs keep them.
TEST_F(CalculatorViewModelTest, CataloguePricesCarryTheirOwnDate) {
    CatalogueFixture::clear();
    CatalogueFixture::write(CatalogueFixture::workedExampleDated());
    typeWorkedExamples();
    calculate(current);
    UserEditedPriceInput(UserDefaults::standard())
        .setEditedPrice(future, CatalogueFixture::editedFutureForm());
    calculate(future);
    loop.drain();

    const auto& currentFigures = model->run(current)->figures;
    const auto lookedUp = currentFigures.lookedUp();
    for (size_t i = 0; i < lookedUp.size(); ++i) {
        SCOPED_TRACE(currentFigures.prices[i].title);
        EXPECT_EQ(currentFigures.prices[i].priceDate,
                  lookedUp[i] == ScenarioFigures::Figure::capital
                      ? CatalogueFixture::latestCapitalDate
                      : CatalogueFixture::examplePriceDate);
    }
    for (const UsedPrice& price : model->run(future)->figures.prices) {
        SCOPED_TRACE(price.title);
        EXPECT_EQ(price.priceDate,
                  price.edited ? std::nullopt : std::optional(CatalogueFixture::examplePriceDate));
    }
    const auto decoded = ReportInputs::decode(model->reportInputs().jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(decoded->current->prices, currentFigures.prices);
    EXPECT_EQ(decoded->future->prices, model->run(future)->figures.prices);
}

TEST_F(CalculatorViewModelTest, LoadingRemovesStoredFormsAndResetsTheReportForm) {
    UserEditedPriceInput(UserDefaults::standard())
        .setCurrentEditedPrice(CatalogueFixture::form({}));
    UserEditedPriceInput(UserDefaults::standard()).setFutureEditedPrice(CatalogueFixture::form({}));
    reportForm.write([](SyncPDF& pdf) {
        pdf.average_cpp = 12;
        pdf.pdf_name = "Ward 4";
        pdf.futureServiceCostEnabled = false;
    });
    model->futureButtonPressed();
    model->viewDidLoad();
    EXPECT_FALSE(UserDefaults::standard().contains("currentEditedPrice"));
    EXPECT_FALSE(UserDefaults::standard().contains("futureEditedPrice"));
    EXPECT_EQ(reportForm.read(), SyncPDF{});
    EXPECT_EQ(model->selectedCalculationTab, current);
}

TEST_F(CalculatorViewModelTest, ServiceFlagIsTheSwitchOrTrueOnceTheScreenHasGone) {
    struct Case {
        const char* rule;
        bool screenGone;
        bool flag;
    };
    const Case cases[] = {{"screen still there: the switch", false, false},
                          {"screen gone: true", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        reportForm.reset();
        screen = {};
        model = make();
        typeWorkedExamples();
        model->currentFields.serviceContract = false;
        model->futureFields.serviceContract = false;
        model->currentCalculateButtonPressed();
        model->futureCalculateButtonPressed();
        if (c.screenGone) model.reset();
        AppDependencies::standardStore().readQueue().waitUntilAllOperationsAreFinished();
        loop.drain();
        const SyncPDF pdf = reportForm.read();
        // Without a contract the exchanges cost 6500 and 5200 (current usage prices).
        EXPECT_DOUBLE_EQ(pdf.average_service_cost, (0.96 * 6500 + 1.44 * 5200) / 240);
        EXPECT_DOUBLE_EQ(pdf.average_service_cost_future, (1.2 * 6500 + 0.8 * 5200) / 240);
        EXPECT_EQ(pdf.currentServiceCostEnabled, c.flag);
        EXPECT_EQ(pdf.futureServiceCostEnabled, c.flag);
        EXPECT_EQ(screen.results.size(), c.screenGone ? 0u : 2u);
    }
}

TEST_F(CalculatorViewModelTest, TabButtonImagesFollowTheLanguageAndTheSelectedTab) {
    LocalizationSystem french(UserDefaults::standard());
    french.setLanguage("fr");
    auto localized = CalculatorViewModel::create(
        AppDependencies::standard().scenarioRunner(), country, UserDefaults::standard(),
        NotificationCenter::defaultCenter(), reportForm, french.lookup());
    localized->futureButtonPressed();
    EXPECT_EQ(localized->tabImageName(future), "future_fr_selected");
    EXPECT_EQ(localized->tabImageName(current), "current_fr_notSelected");
    EXPECT_EQ(localized->tabImageFallbackName(current), "current_en_notSelected");
    localized->currentButtonPressed();
    EXPECT_EQ(localized->tabImageName(current), "current_fr_selected");
    EXPECT_EQ(localized->tabImageFallbackName(future), "future_en_notSelected");
}

// Savings, break-even and sensitivity need both tabs' results; a refusal takes its tab's
// figures away again, as it takes its cost per procedure to 0.
TEST_F(CalculatorViewModelTest, ComparisonFiguresFollowBothResults) {
    typeWorkedExamples();
    calculate(current);
    EXPECT_FALSE(model->comparisonExport().savings());
    EXPECT_TRUE(model->comparisonExport().sensitivity.empty());
    calculate(future);

    const auto savings = model->comparisonExport().savings();
    ASSERT_TRUE(savings);
    EXPECT_EQ(savings->threeYear, 144720);
    EXPECT_EQ(savings->perProcedure, 201);
    const FiguresText texts = model->figuresText();
    EXPECT_EQ(texts.threeYearSaving(*savings), "3-year saving: €144,720 (35.5\u00A0%)");
    EXPECT_EQ(texts.perProcedureSaving(*savings), "Saving per procedure: €201 (35.5\u00A0%)");
    EXPECT_EQ(model->comparisonExport().breakEvenCasesPerMonth, std::nullopt);
    EXPECT_EQ(texts.breakEven(model->comparisonExport().breakEvenCasesPerMonth),
              "Break-even volume: none in 1–1,000 cases a month");
    EXPECT_EQ(texts.breakEven(1500000.0 / 3136), "Break-even volume: 478.3\u00A0cases a month");
    EXPECT_EQ(texts.breakEven(100.0), "Break-even volume: 100\u00A0cases a month");
    const auto rows = model->comparisonExport().sensitivity;
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front().savingPerProcedure, 206);
    EXPECT_EQ(texts.sensitivityRow(rows.front()), "Repair interval (MTR) \u221250\u00A0%");
    // The assumptions page: the comparison's lines, both tabs' prices, the model's scope.
    const ReportAssumptions page = model->assumptions();
    ASSERT_EQ(page.sections.size(), 4u);
    EXPECT_EQ(page.sections[0].lines.front(), "3-year saving: €144,720 (35.5\u00A0%)");
    EXPECT_EQ(page.sections[1].lines.size(), 12u);

    const auto exported = model->comparisonExport();
    EXPECT_TRUE(exported.current && exported.future);
    EXPECT_EQ(exported.currency, "€");

    model->currentFields.digitalQN = "";
    model->calculateButtonPressed(current);
    EXPECT_FALSE(model->comparisonExport().savings());
    EXPECT_FALSE(model->comparisonExport().current);
    // No prices for the refused tab; the reason in place of the saving lines.
    const ReportAssumptions refused = model->assumptions();
    ASSERT_EQ(refused.sections.size(), 3u);
    EXPECT_EQ(refused.sections[0].lines,
              std::vector<std::string>{
                  "No saving: Current Usage: The shares must add up to 100\u00A0%."});
}

// A dearer future mix is an extra cost, said as such with the amount it adds.
TEST_F(CalculatorViewModelTest, NegativeSavingIsShownAsExtraCost) {
    typeWorkedExamples();
    model->futureFields = {"0", "0", "100", "", true};
    calculate(current);
    calculate(future);
    const auto savings = model->comparisonExport().savings();
    ASSERT_TRUE(savings);
    ASSERT_TRUE(savings->isExtraCost());
    // Future: 30000 / 240 + 850 = 975 per procedure against 566.
    EXPECT_EQ(savings->perProcedure, 566 - 975);
    EXPECT_EQ(model->figuresText().perProcedureSaving(*savings),
              "Extra cost per procedure: €409 (72.3\u00A0%)");
    EXPECT_EQ(model->figuresText().threeYearSaving(*savings),
              "3-year extra cost: €294,480 (72.3\u00A0%)");
}

// Notes about figures: an MTR outside 5 to 200 and a price of 0 the calculation uses,
// from the tab's last result; an old catalogue on both tabs. None changes a figure.
TEST_F(CalculatorViewModelTest, NotesFromTheFiguresAndTheCatalogueAge) {
    typeWorkedExamples();
    EXPECT_TRUE(model->inputNotes(current).empty());
    UserDefaults::standard().setString("lastUpdate", "12.11.2020, 09:15 AM");
    UserEditedPriceInput(UserDefaults::standard())
        .setCurrentEditedPrice(CatalogueFixture::form({{0, 0, "20"},
                                                       {0, 1, "30"},
                                                       {0, 2, "2"},
                                                       {0, 3, "30000"},
                                                       {1, 0, "15"},
                                                       {1, 1, "25"},
                                                       {1, 2, "50"},
                                                       {1, 3, "20000"},
                                                       {2, 0, "900"},
                                                       {3, 0, "25"},
                                                       {3, 1, "35"},
                                                       {3, 3, "25000"},
                                                       {4, 0, ""}}));
    calculate(current);
    const auto notes = model->inputNotes(current);
    ASSERT_EQ(notes.size(), 3u) << testing::PrintToString(notes);
    EXPECT_EQ(
        notes[0],
        "MTR of 2\u00A0procedures per repair is outside 5–200 (published series: about 8–29)");
    EXPECT_EQ(notes[1].rfind("a price of 0 is used: ", 0), 0u) << notes[1];
    EXPECT_EQ(notes[2], "Prices of 12.11.2020");
    EXPECT_EQ(model->inputNotes(future), std::vector<std::string>{"Prices of 12.11.2020"});
}

// A catalogue price whose titles match no entry still counts 0, so the figures are those
// of a price of 0; every face the screen writes names that price in the same words, and no
// other price.
TEST_F(CalculatorViewModelTest, AnUnmatchedPriceIsNamedInEveryFace) {
    CatalogueFixture::clear();
    CatalogueFixture::write(CatalogueFixture::workedExampleWithAnUnmatchedPrice());
    typeWorkedExamples();
    calculate(current);
    calculate(future);
    // The transactional cost F loses 1.44 x 150 = 216 of the worked example's 135888.
    EXPECT_DOUBLE_EQ(model->comparisonExport().current->cost.avgCPP, (135888.0 - 216) / 240);

    const std::string& title = CatalogueFixture::unmatchedTitle;
    const std::string words = "no catalogue entry matches, 0 is used";
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& line : lines)
            all += line + "\n";
        return all;
    };
    const auto exported = model->comparisonExport();
    const auto decoded = ReportInputs::decode(model->reportInputs().jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    const auto embedded = [&] {
        std::string all;
        for (const UsedPrice& price : decoded->current->prices)
            all += price.title + (price.matched ? " matched\n" : " unmatched\n");
        return all;
    };
    const auto json = [&] {
        std::string all;
        const auto written = exported.json();
        for (const auto& price : written["prices"]["current"])
            all += price["title"].get<std::string>() +
                   (price["matched"].get<bool>() ? " matched\n" : " unmatched\n");
        return all;
    };
    // Each face's marker names any unmatched price; found once, beside this price's title.
    const struct {
        const char* face;
        std::string written;
        std::string naming;
        std::string marker;
    } faces[] = {
        {"ScreenNoteBesideTheInputs", joined(model->inputNotes(current)), words + ": " + title,
         words},
        {"AssumptionsPagePriceList", joined(model->assumptions().sections[1].lines),
         title + ": 0 (" + words + ")", words},
        {"EmbeddedInputs", embedded(), title + " unmatched", "unmatched"},
        {"Json", json(), title + " unmatched", "unmatched"},
        {"Csv", exported.csv(), "price,current," + title + ",0,unmatched", "unmatched"},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.face);
        EXPECT_NE(face.written.find(face.naming), std::string::npos) << face.written;
        const auto first = face.written.find(face.marker);
        EXPECT_EQ(face.written.find(face.marker, first + 1), std::string::npos) << face.written;
    }
    // Its 0 is not also called a price of 0; the future tab matched every price.
    EXPECT_EQ(joined(model->inputNotes(current)).find("a price of 0"), std::string::npos);
    EXPECT_EQ(joined(model->inputNotes(future)).find(words), std::string::npos);
}

// A text typed into one field of a tab, and the note the tab shows for it.
struct TypedNote {
    const char* rule;
    CalculationTab tab;
    std::string CalculatorViewModel::CurrentFields::*currentField;
    std::string CalculatorViewModel::FutureFields::*futureField;
    const char* typed;
    std::vector<std::string> notes;
};

namespace {

class InputNotesTest : public CalculatorViewModelTest,
                       public testing::WithParamInterface<TypedNote> {};

}  // namespace

TEST_P(InputNotesTest, TypedTextsReadAsZeroSayWhatToWrite) {
    typeWorkedExamples();
    const TypedNote& row = GetParam();
    if (row.tab == current) {
        model->currentFields.*row.currentField = row.typed;
    } else {
        model->futureFields.*row.futureField = row.typed;
    }
    EXPECT_EQ(model->inputNotes(row.tab), row.notes);
}

namespace {
using CF = CalculatorViewModel::CurrentFields;
using FF = CalculatorViewModel::FutureFields;
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Fields, InputNotesTest,
    testing::Values(
        TypedNote{"CasesWithThousandsComma",
                  current,
                  &CF::noOfCases,
                  nullptr,
                  "1,200",
                  {"Cases per Month: read as 0: write 1200"}},
        TypedNote{"ShareWithSpace",
                  current,
                  &CF::digitalQN,
                  nullptr,
                  "4 0",
                  {"Dodadir AZ Digital Scope: read as 0: write 40"}},
        TypedNote{"CompetitorShareWithSurroundingSpace",
                  current,
                  &CF::compititorSingleUse,
                  nullptr,
                  " 10",
                  {"Competitor Single-Use Scope: read as 0: write 10"}},
        TypedNote{"FutureCasesWithThousandsPoint",
                  future,
                  nullptr,
                  &FF::noOfCases,
                  "1.200",
                  {"Cases per Month: read as 0: write 1200"}},
        TypedNote{"FutureShareWithNoBreakSpace",
                  future,
                  nullptr,
                  &FF::fiber,
                  "2\xC2\xA0"
                  "0",
                  {"Ridiv(O4) Fibre Scope: read as 0: write 20"}},
        TypedNote{"PlainNumberHasNoNote", current, &CF::noOfCases, nullptr, "1200", {}},
        TypedNote{"DecimalShareHasNoNote", future, nullptr, &FF::velmoraStoreSingleUse, "20.5", {}},
        TypedNote{"WordHasNoNote", current, &CF::fiber, nullptr, "thirty", {}}),
    NamedCase());

// Ending the edit shows the count, 0 here; the note stays while the 0 does.
TEST_F(CalculatorViewModelTest, CaseNoteOutlivesTheEdit) {
    model->caseFieldDidEndEditing("1,200");
    EXPECT_EQ(model->currentFields.noOfCases, "0");
    EXPECT_EQ(model->inputNotes(future),
              std::vector<std::string>{"Cases per Month: read as 0: write 1200"});
    model->addCaseButtonPressed();
    EXPECT_TRUE(model->inputNotes(future).empty());
}

namespace {

// The worked examples calculated in both tabs, the future one over an edited price form,
// and what a report saved then would carry.
ReportInputs savedWorkedExamples(CalculatorViewModel& model,
                                 const std::function<void(CalculationTab)>& calculate) {
    UserEditedPriceInput(UserDefaults::standard())
        .setFutureEditedPrice(CatalogueFixture::editedFutureForm());
    calculate(current);
    calculate(future);
    return model.reportInputs();
}

}  // namespace

// A saved report opened again gives both tabs their fields, switches and price forms back
// and calculates them to the same figures; a report saved from it carries the same inputs.
TEST_F(CalculatorViewModelTest, AReopenedReportCalculatesToTheSameFigures) {
    typeWorkedExamples();
    model->futureFields.serviceContract = false;
    const ReportInputs saved =
        savedWorkedExamples(*model, [this](CalculationTab tab) { calculate(tab); });
    ASSERT_TRUE(saved.current && saved.future);
    EXPECT_TRUE(saved.future->editedPrice);
    EXPECT_FALSE(saved.current->editedPrice);
    const Texts currentTexts = model->currentResult;
    const Texts futureTexts = model->futureResult;
    ASSERT_NE(futureTexts, futureExampleTexts) << "the edited form has no effect";

    const size_t before = screen.results.size();
    int fieldsShown = 0;
    model = make(saved);
    model->observer.fieldsChanged = [&] { ++fieldsShown; };
    waitForResults(before + 2);
    EXPECT_EQ(model->currentFields.digitalQN, "40");
    EXPECT_EQ(model->currentFields.noOfCases, "20");
    EXPECT_TRUE(model->currentFields.serviceContract);
    EXPECT_FALSE(model->futureFields.serviceContract);
    EXPECT_EQ(model->futureFields.noOfCases, "20");
    EXPECT_EQ(model->noOfcasesPerMonth, 20);
    EXPECT_EQ(model->currentResult, currentTexts);
    EXPECT_EQ(model->futureResult, futureTexts);
    EXPECT_EQ(UserEditedPriceInput(UserDefaults::standard()).futureEditedPrice(),
              saved.future->editedPrice);
    EXPECT_FALSE(UserEditedPriceInput(UserDefaults::standard()).currentEditedPrice());
    EXPECT_EQ(model->reportInputs(), saved);
    EXPECT_TRUE(model->inputNotes(current).empty())
        << testing::PrintToString(model->inputNotes(current));
    EXPECT_TRUE(model->inputNotes(future).empty());
}

// Today's catalogue against the report's: a price the report multiplied at another value
// is said on the tab with the report's figure; edited prices came back with the report
// and are no difference, nor is a catalogue downloaded again with the same prices.
TEST_F(CalculatorViewModelTest, AReopenedReportSaysWhenTodaysCatalogueDiffers) {
    typeWorkedExamples();
    UserDefaults::standard().setString("lastUpdate", "first download");
    const ReportInputs saved =
        savedWorkedExamples(*model, [this](CalculationTab tab) { calculate(tab); });
    const auto reopenedNotes = [&](CalculationTab tab) {
        const size_t before = screen.results.size();
        model = make(saved);
        waitForResults(before + 2);
        return model->inputNotes(tab);
    };
    UserDefaults::standard().setString("lastUpdate", "second download");
    EXPECT_TRUE(reopenedNotes(current).empty());

    auto prices = CatalogueFixture::workedExample();
    prices[9].latestPrice = "950";   // the maker's single-use scope, current scenario
    prices[29].latestPrice = "990";  // the same, future scenario: edited in the report
    CatalogueFixture::clear();
    CatalogueFixture::write(prices);
    const auto notes = reopenedNotes(current);
    ASSERT_EQ(notes.size(), 3u) << testing::PrintToString(notes);
    EXPECT_EQ(notes[0],
              "The catalogue has changed since this report (its catalogue: first download)");
    EXPECT_EQ(notes[1].rfind("price changed since the report: ", 0), 0u) << notes[1];
    EXPECT_NE(notes[1].find(": 900 \u2192 950"), std::string::npos) << notes[1];
    EXPECT_EQ(notes[2], "cost per procedure in the report: €566");
    EXPECT_EQ(model->currentResult.avgCPP, "€571");
    EXPECT_TRUE(model->inputNotes(future).empty())
        << testing::PrintToString(model->inputNotes(future));
}

// The report's own texts (its catalogue's date here) come from outside: in the notes they
// keep no direction control, and one that reads right to left is isolated, so that none
// reorders the note's words or figures.
TEST_F(CalculatorViewModelTest, AReopenedReportsTextsReorderNothingInItsNotes) {
    typeWorkedExamples();
    const struct {
        const char* rule;
        std::string lastUpdate;
        std::string said;
    } cases[] = {
        {"an override is dropped",
         "\u202E"
         "first download",
         "first download"},
        {"a right-to-left date is isolated", "\u05D0\u05F3 \u05D8\u05D1\u05EA",
         "\u2068\u05D0\u05F3 \u05D8\u05D1\u05EA\u2069"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CatalogueFixture::clear();
        CatalogueFixture::write(CatalogueFixture::workedExample());
        UserDefaults::standard().setString("lastUpdate", c.lastUpdate);
        const ReportInputs saved =
            savedWorkedExamples(*model, [this](CalculationTab tab) { calculate(tab); });
        auto prices = CatalogueFixture::workedExample();
        prices[9].latestPrice = "950";
        CatalogueFixture::clear();
        CatalogueFixture::write(prices);
        const size_t before = screen.results.size();
        model = make(saved);
        waitForResults(before + 2);
        const auto notes = model->inputNotes(current);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes[0],
                  "The catalogue has changed since this report (its catalogue: " + c.said + ")");
    }
}

// The life-cycle view: off until turned on, and then beside the maker's figures, which stay as
// they were. Its settings start from three years, no contract fee entered (the catalogue has
// none for the maker's contract), no equipment and no discount; the discount rate is one for
// both tabs. Worked by hand
// as for velmora-cli: today (30,000 + 20,000 + 25,000) / 3 / 240 + 12,000 / 240 + 2,400 / 240
// + 253.7 = 417.87 a procedure, the proposal 50,000 / 3 / 240 + 25 + 5 + 240.63 = 340.08.
TEST_F(CalculatorViewModelTest, LifeCycleViewStandsBesideTheMakersFigures) {
    typeWorkedExamples();
    calculate(current);
    calculate(future);
    const ComparisonExport makers = model->comparisonExport();
    EXPECT_FALSE(model->lifeCycleEnabled());
    EXPECT_FALSE(makers.lifeCycleShown());
    EXPECT_FALSE(model->reportInputs().current->lifeCycle);
    const size_t makersSections = model->assumptions().sections.size();
    const auto comparedLines = [&] {
        std::vector<std::string> all;
        for (const auto& section : model->reportPages(false).sections)
            all.insert(all.end(), section.lines.begin(), section.lines.end());
        return all;
    };
    const auto says = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The report's page of what was compared gives the view's settings only while it is on.
    const std::string serviceLife = "Service life (years, 1–30): 3";
    EXPECT_FALSE(says(comparedLines(), serviceLife));

    model->setLifeCycleEnabled(true);
    EXPECT_EQ(model->lifeCycleSettings(current), (LifeCycleSettings{3, std::nullopt, 0, 0}));
    model->setLifeCycleSettings(current, {3, 12000, 2400, 0});
    model->setLifeCycleSettings(future, {3, 6000, 1200, 0});
    const ComparisonExport compared = model->comparisonExport();
    const auto withView = comparedLines();
    for (const std::string& line :
         {serviceLife, std::string("Your maintenance contract, yearly fee: €12,000.00"),
          std::string("Your maintenance contract, yearly fee: €6,000.00"),
          std::string("Reprocessing equipment, yearly cost: €2,400.00"),
          std::string("Discount rate (% a year): 0\u00A0%")})
        EXPECT_TRUE(says(withView, line)) << line;
    EXPECT_EQ(compared.comparison.currentCPP, makers.comparison.currentCPP);
    EXPECT_EQ(compared.comparison.futureCPP, makers.comparison.futureCPP);
    EXPECT_EQ(compared.savings()->perProcedure, 201);
    const auto today = compared.current->lifeCycleCost();
    const auto proposed = compared.future->lifeCycleCost();
    ASSERT_TRUE(today && *today && proposed && *proposed);
    EXPECT_NEAR((*today)->costPerProcedure, 417.8666667, 1e-6);
    EXPECT_EQ((*today)->yearlyCost, 100288);
    EXPECT_NEAR((*proposed)->costPerProcedure, 340.0777778, 1e-6);
    EXPECT_EQ((*proposed)->threeYearCost, 244857);
    const std::string favours =
        "Both views favour the proposal: per procedure it saves €201 in the maker's figures and "
        "€77.79 in the life-cycle view.";
    EXPECT_EQ(model->figuresText().lifeCycleFavours(compared), favours);

    // The assumptions page says it under the saving and gives the view's own section last.
    const ReportAssumptions page = model->assumptions();
    ASSERT_EQ(page.sections.size(), makersSections + 1);
    EXPECT_EQ(page.sections.front().lines.back(), favours);
    EXPECT_EQ(page.sections.back().title, "Life-cycle view");
    const auto& lines = page.sections.back().lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Cost per procedure: €417.87"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3-year budget: €244,857"), lines.end());
    EXPECT_EQ(lines.back(), AppDependencies::standard().texts.text("Calculator.LifeCycle.Source"));

    // One discount rate: set on the proposal, today's takes it too.
    model->setLifeCycleSettings(future, {3, 6000, 1200, 3.5});
    EXPECT_EQ(model->lifeCycleSettings(current), (LifeCycleSettings{3, 12000, 2400, 3.5}));

    // A report saved now carries the settings and the prices; opened again, the view is on
    // with the same settings, whatever was set since.
    const ReportInputs saved = model->reportInputs();
    ASSERT_TRUE(saved.current && saved.future);
    EXPECT_EQ(saved.current->lifeCycle, model->lifeCycleSettings(current));
    EXPECT_EQ(saved.future->lifeCyclePrices.size(), ScenarioFigures::lifeCyclePriceCount);
    const auto decoded = ReportInputs::decode(saved.jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(*decoded, saved);
    model->setLifeCycleEnabled(false);
    model->setLifeCycleSettings(current, {10, 0, 0, 0});
    const size_t before = screen.results.size();
    model = make(saved);
    waitForResults(before + 2);
    EXPECT_TRUE(model->lifeCycleEnabled());
    EXPECT_EQ(model->lifeCycleSettings(current), (LifeCycleSettings{3, 12000, 2400, 3.5}));
    EXPECT_EQ(model->reportInputs(), saved);
}

// The environmental view: off until turned on, independent of the life-cycle view, from the
// Davis 2018 preset until edited; its settings kept in the user defaults, carried by a report
// saved while it is on and restored when that report is opened again.
TEST_F(CalculatorViewModelTest, EnvironmentalViewIsKeptAndTravelsWithTheReport) {
    typeWorkedExamples();
    calculate(current);
    calculate(future);
    EXPECT_FALSE(model->environmentEnabled());
    EXPECT_FALSE(model->comparisonExport().environmentShown());
    EXPECT_FALSE(model->reportInputs().environment);

    model->setEnvironmentEnabled(true);
    EXPECT_FALSE(model->lifeCycleEnabled());
    EXPECT_EQ(model->environmentSettings(),
              EnvironmentPreset::settings(EnvironmentSettings::Preset::davis2018));
    EnvironmentSettings edited =
        EnvironmentPreset::settings(EnvironmentSettings::Preset::thone2024);
    edited.gridFactor = 0.4;
    edited.reusable[0].reprocessingKwh = 2;
    model->setEnvironmentSettings(edited);
    const ComparisonExport compared = model->comparisonExport();
    ASSERT_TRUE(compared.environmentDifference);
    // The proposal: 60 % digital at 1.24 + 2 × 0.4, 20 % fibre at 1.24, 20 % single use at 4.93.
    ASSERT_TRUE(compared.future->environmentResult && *compared.future->environmentResult);
    EXPECT_NEAR((*compared.future->environmentResult)->figures.co2ePerProcedure,
                0.6 * 2.04 + 0.2 * 1.24 + 0.2 * 4.93, 1e-9);
    // Kept in the user defaults for the next screen.
    EXPECT_EQ(make()->environmentSettings(), edited);

    const ReportInputs saved = model->reportInputs();
    ASSERT_EQ(saved.environment, edited);
    model->setEnvironmentEnabled(false);
    model->setEnvironmentSettings(
        EnvironmentPreset::settings(EnvironmentSettings::Preset::davis2018));
    const size_t before = screen.results.size();
    model = make(*ReportInputs::decode(saved.jsonText()));
    waitForResults(before + 2);
    EXPECT_TRUE(model->environmentEnabled());
    EXPECT_EQ(model->environmentSettings(), edited);
    EXPECT_EQ(model->comparisonExport().environmentDifference, compared.environmentDifference);
}
