#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CalculatorScreens.h"
#include "LibreOffice.h"
#include "ReportPage.h"
#include "UiTestSupport.h"
#include "XlsxCells.h"
#include "calculation/EnvironmentPreset.h"
#include "calculator/CalculatorViewModel.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EnvironmentPanel.h"
#include "calculator/ui/charts/ChartMainView.h"
#include "platform/NumberReader.h"
#include "platform/NumberText.h"
#include "platform/ui/Switch.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/EnvironmentSheet.h"
#include "reports/ReportForm.h"
#include "reports/ReportInputsFile.h"
#include "reports/ReportWorkbook.h"
#include "shell/AppDependencies.h"

// Random inputs and random actions on the real calculator screen; after each save, every face
// of the comparison says the same figures: the screen's charts and saving line, the report's
// pages, the inputs it embeds, the workbooks made from the screen and from those inputs (as
// stored, and as LibreOffice recalculates them), the JSON export and velmora-cli compare; and
// while the environmental view is on (ticked, a study chosen, a grid factor and reprocessing
// energy typed on its panel), its figures on each of them.
// The seed is fixed (VELMORA_PROPERTY_SEEDS="1 2 3" runs others) and named in every failure.

using CalculatorScreens::FlowOverStandin;
using CalculatorScreens::type;
using CalculatorScreens::waitForSignals;
using ModelRow = ComparisonWorkbook::ModelRow;
using UiTestSupport::tap;

namespace {

constexpr unsigned ciSeed = 32;
constexpr int steps = 48;

const char* const shares[] = {"",   "0",   "10",   "20",   "30",  "40", "50",
                              "60", "100", "50.5", "19.5", "abc", "1,5"};
const char* const counts[] = {"0", "1", "5", "20", "21", "30"};
// The environmental inputs typed: a grid factor, and each reusable scope's reprocessing energy.
const double gridFactors[] = {0, 0.05, 0.35, 1.2};
const double reprocessingKwh[] = {0, 0.8, 2.5};
// Mixes that pass or nearly pass the check, so that most saves have a saving to compare.
const std::vector<std::vector<const char*>> currentMixes = {{"40", "30", "10", "10", "10"},
                                                            {"0", "0", "0", "100", "0"},
                                                            {"50", "40", "10", "", ""},
                                                            {"25", "25", "25", "25", "0"},
                                                            {"40", "30", "10", "10", "20"}};
const std::vector<std::vector<const char*>> futureMixes = {{"60", "20", "20"},
                                                           {"0", "0", "100"},
                                                           {"60", "40", "50.5"},
                                                           {"50", "50", ""},
                                                           {"60.5", "20", "19.5"}};

// The text of a report's page (and with `through` the pages up to it) as poppler reads it,
// on one line.
QString pageText(const QString& pdf, int page, int through = 0) {
    QProcess text;
    text.start("pdftotext", {"-f", QString::number(page), "-l",
                             QString::number(through ? through : page), pdf, "-"});
    text.waitForFinished(UiTestSupport::patienceMs);
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// An amount label's whole number ("€566", "-€12" never occurs: a cost is shown as is).
double amountOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == '-') digits += c;
    }
    return digits.toDouble();
}

std::optional<double> number(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

class Run final {
public:
    Run(unsigned seed, CalculatorViewController& screen, const QString& folder)
        : seed(seed), random(seed), environmentRandom(seed + 1), screen(screen), folder(folder) {}

    // The first failure, with the seed and the step; empty when every face agreed.
    QString failure;
    int saves = 0;
    int withSaving = 0;
    int withEnvironment = 0;
    std::vector<std::string> workbooks;
    std::vector<std::pair<std::string, nlohmann::json>> recalculated;

    void go() {
        // The worked examples' mixes first, as a person starts from figures that add up.
        for (const bool current : {true, false}) {
            showTab(current);
            const auto& mix = current ? currentMixes[0] : futureMixes[0];
            for (size_t field = 0; field < mix.size(); ++field)
                type(*shareField(current, int(field)), mix[field]);
        }
        type(*screen.currentNoOfcasesTextField, "20");
        QTest::keyClick(screen.currentNoOfcasesTextField, Qt::Key_Return);
        for (int step = 0; step < steps && failure.isEmpty(); ++step) {
            this->step = step;
            act();
            history << done;
            // The environmental panel's actions draw on a sequence of their own, so that the
            // seeds' sequences of the other actions stay as they were.
            if (pickEnvironment(5) == 0) {
                environment();
                history << done;
            }
        }
        if (failure.isEmpty()) save();
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    int pickEnvironment(int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(environmentRandom);
    }

    void fail(const QString& what) {
        if (failure.isEmpty())
            failure = QString("seed %1, step %2: %3; the steps: %4")
                          .arg(seed)
                          .arg(step)
                          .arg(what, history.join("; "));
    }

    QLineEdit* shareField(bool current, int which) {
        QLineEdit* const currentFields[] = {
            screen.currentDigitalQNTextField, screen.currentFiberTextField,
            screen.currentVelmorSingleUseTextField, screen.currentCompititorReuseableTextField,
            screen.currentCompititorSingleUseTextField};
        QLineEdit* const futureFields[] = {screen.futureDigitalQNTextField,
                                           screen.futureFiberTextField,
                                           screen.futureSingleUseTextField};
        return current ? currentFields[which % 5] : futureFields[which % 3];
    }

    void showTab(bool current) {
        if (current != (screen.viewModel->selectedCalculationTab == CalculationTab::current))
            tap(current ? *screen.currentButton : *screen.futureButton);
    }

    void act() {
        const bool current = pick(2) == 0;
        switch (pick(12)) {
            case 1:
            case 10: {
                showTab(current);
                const auto& mixes = current ? currentMixes : futureMixes;
                const auto& mix = mixes[pick(int(mixes.size()))];
                for (size_t field = 0; field < mix.size(); ++field)
                    type(*shareField(current, int(field)), mix[field]);
                done = QString("typed a %1 mix").arg(current ? "current" : "future");
                break;
            }
            case 0: {
                showTab(current);
                const char* text = shares[pick(std::size(shares))];
                type(*shareField(current, pick(5)), text);
                done =
                    QString("typed %1 into a %2 share").arg(text, current ? "current" : "future");
                break;
            }
            case 2: {
                showTab(current);
                const char* text = counts[pick(std::size(counts))];
                QLineEdit* field =
                    current ? screen.currentNoOfcasesTextField : screen.futureNoOfcasesTextField;
                type(*field, text);
                // Sometimes left in the field, typed but not confirmed.
                if (pick(2)) QTest::keyClick(field, Qt::Key_Return);
                done = QString("typed %1 cases").arg(text);
                break;
            }
            case 3:
                showTab(current);
                tap(pick(2) ? *(current ? screen.currentAddButton : screen.futureAddButton)
                            : *(current ? screen.currentSubButton : screen.futureSubButton));
                done = "+/-";
                break;
            case 4:
                showTab(current);
                tap(current ? *screen.currentServiceContractSwitch
                            : *screen.futureServiceContractSwitch);
                done = "switched a contract";
                break;
            case 5:
            case 6:
            case 7: {
                showTab(current);
                QSignalSpy shown(&screen, &CalculatorViewController::resultShown);
                const auto made = screen.viewModel->comparisonsMade();
                tap(current ? *screen.currentCalculateButton : *screen.futureCalculateButton);
                if (!waitForSignals(shown, 1)) fail("no result shown");
                if (screen.viewModel->comparisonsMade() != made + 1)
                    fail(QString("%1 comparisons made by one calculate action")
                             .arg(screen.viewModel->comparisonsMade() - made));
                calculated();
                done = current ? "calculated the current tab" : "calculated the future tab";
                break;
            }
            case 8:
            case 11:
                save();
                break;
            case 9:
                if (lastInputs && pick(3) == 0) {
                    // Open in calculator: both tabs calculated again from the report.
                    QSignalSpy shown(&screen, &CalculatorViewController::resultShown);
                    const int expected =
                        (lastInputs->current ? 1 : 0) + (lastInputs->future ? 1 : 0);
                    // Opened from the history, after leaving the calculator's fields.
                    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
                    screen.viewModel->reopen(*lastInputs);
                    if (!waitForSignals(shown, expected))
                        fail("the reopened report shows no result");
                    // A report without a calculated scenario calculates nothing.
                    if (expected > 0) calculated();
                    done = "reopened the last report";
                } else {
                    tap(pick(2) ? *screen.detailsButton : *screen.chartButton);
                    done = "switched the chart area";
                }
                break;
        }
    }

    // What a person does on the environmental panel: tick it on or off, choose a study, type a
    // grid factor, or type one reprocessing energy into each reusable scope's field.
    void environment() {
        EnvironmentPanel& view = *screen.environmentView;
        const NumberReader reader(screen.viewModel->texts().languageCode());
        const auto typed = [&](QLineEdit* field, double value) {
            type(*field, QString::fromStdString(reader.fieldText(value)));
            QTest::keyClick(field, Qt::Key_Return);
        };
        if (!view.enabledBox->isChecked() || pickEnvironment(4) == 0) {
            tap(*view.enabledBox);
            done =
                view.enabledBox->isChecked() ? "ticked the environmental view on" : "ticked it off";
            return;
        }
        switch (pickEnvironment(3)) {
            case 0:
                view.presetBox->setFocus();
                QTest::keyClick(view.presetBox, pickEnvironment(2) ? Qt::Key_Down : Qt::Key_Up);
                done = "chose " + view.presetBox->currentText();
                break;
            case 1: {
                const double grid = gridFactors[pickEnvironment(std::size(gridFactors))];
                typed(view.field("", "gridFactor"), grid);
                done = QString("typed a grid factor of %1").arg(grid);
                break;
            }
            default: {
                const double kwh = reprocessingKwh[pickEnvironment(std::size(reprocessingKwh))];
                for (const char* scope : {"digital", "fibre", "competitorReusable"})
                    typed(view.field(scope, "reprocessingKwh"), kwh);
                done = QString("typed %1 kWh a reprocessing cycle").arg(kwh);
                break;
            }
        }
    }

    // The fields show the shared count once a calculate action has ended their editing: the
    // count that action handed over.
    void calculated() {
        calculatedSinceSave = true;
        casesAtLastCalculation = screen.futureNoOfcasesTextField->text().toLongLong();
    }

    void save() {
        ++saves;
        const CalculatorViewModel& model = *screen.viewModel;
        const ComparisonExport compared = model.comparisonExport();
        const FiguresText texts = model.figuresText();
        const std::vector<std::string> lines = texts.comparisonLines(compared);

        // The screen: each tab's shown cost per procedure, the charts at the count of the
        // later calculation, the saving line.
        const double currentCPP = amountOf(screen.resultLabels(CalculationTab::current)[0]->text());
        const double futureCPP = amountOf(screen.resultLabels(CalculationTab::future)[0]->text());
        const ChartMainView& charts = CalculatorScreens::charts(screen);
        if (!ChartMainView::barValues(charts.chartView).isEmpty() &&
            ChartMainView::barValues(charts.chartView) != QList<qreal>({currentCPP, futureCPP}))
            fail("the cost-per-procedure chart is not the labels' figures");
        const auto cases = static_cast<double>(compared.comparison.noOfcasesPerMonth);
        if (!ChartMainView::barValues(charts.annualChartView).isEmpty() &&
            ChartMainView::barValues(charts.annualChartView) !=
                QList<qreal>({currentCPP * 36 * cases, futureCPP * 36 * cases}))
            fail("the three-year chart is not the labels' figures at the last calculation's count");
        if (compared.comparison.currentCPP != currentCPP ||
            compared.comparison.futureCPP != futureCPP)
            fail("the comparison is not what the labels show");
        // The record a save uploads with the report: a scenario the report shows as not
        // calculated (never, or refused) is sent as 0, its shares too.
        const SyncPDF uploaded = ReportForm::shared().read();
        const double noShare = 0;
        if (uploaded.average_cpp != (compared.current ? compared.current->cost.avgCPP : 0) ||
            uploaded.average_cpp_future != (compared.future ? compared.future->cost.avgCPP : 0) ||
            (!compared.current && uploaded.velmora_digita_qn != noShare) ||
            (!compared.future && uploaded.future_digita_qn != noShare))
            fail(QString("the uploaded record says %1 and %2 (shares %3 and %4)")
                     .arg(uploaded.average_cpp)
                     .arg(uploaded.average_cpp_future)
                     .arg(uploaded.velmora_digita_qn)
                     .arg(uploaded.future_digita_qn));
        if (casesAtLastCalculation &&
            compared.comparison.noOfcasesPerMonth != *casesAtLastCalculation)
            fail(QString("the totals' count %1 is not the %2 handed over at the last "
                         "calculation (records: current %3 at %4, future %5 at %6)")
                     .arg(compared.comparison.noOfcasesPerMonth)
                     .arg(*casesAtLastCalculation)
                     .arg(model.record(CalculationTab::current)
                              ? model.record(CalculationTab::current)->casesPerMonth
                              : -1)
                     .arg(model.record(CalculationTab::current)
                              ? qint64(model.record(CalculationTab::current)->sequence)
                              : -1)
                     .arg(model.record(CalculationTab::future)
                              ? model.record(CalculationTab::future)->casesPerMonth
                              : -1)
                     .arg(model.record(CalculationTab::future)
                              ? qint64(model.record(CalculationTab::future)->sequence)
                              : -1));
        const auto& saving = *screen.findChild<QLabel*>("threeYearSavingLabel");
        if (saving.isVisible() && saving.text().toStdString() != lines.front())
            fail("the screen's saving line is " + saving.text());
        const auto savings = compared.savings();
        if (savings) ++withSaving;
        if (savings && savings->threeYear != (currentCPP - futureCPP) * 36 * cases)
            fail("the saving is not the labels' difference over three years");

        // The report: its pages' text and, with no calculation since the last save, the
        // same first page.
        const QByteArray pdf = screen.makeReport(true);
        const QString file = folder + QString("/report-%1-%2.pdf").arg(seed).arg(saves);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) fail("no report");
        out.close();
        const QString assumptions = CalculatorScreens::wordsOf(pageText(file, 2));
        for (const auto& line : lines) {
            if (!assumptions.contains(CalculatorScreens::wordsOf(QString::fromStdString(line))))
                fail("the report's page 2 lacks " + QString::fromStdString(line));
        }
        const std::vector<std::string> environment = texts.environmentSection(compared);
        if (!environment.empty()) {
            ++withEnvironment;
            // The screen's panel: the view's lines under its check box.
            QStringList shown;
            for (auto line = environment.begin() + 1; line != environment.end(); ++line)
                shown << QString::fromStdString(*line);
            if (screen.environmentView->figureLines() != shown)
                fail("the environmental panel shows " +
                     screen.environmentView->figureLines().join(" / "));
            // The report's assumptions, on the pages after the first.
            const QString after = CalculatorScreens::wordsOf(pageText(file, 2, 9));
            for (const auto& line : environment) {
                if (!after.contains(CalculatorScreens::wordsOf(QString::fromStdString(line))))
                    fail("the report's assumptions lack " + QString::fromStdString(line));
            }
        }
        const QImage page = ReportPage::render(pdf);
        if (!calculatedSinceSave && !lastPage.isNull() &&
            ReportPage::differingShare(lastPage, page, page.rect()) > 0)
            fail("the report's page changed without a calculation");
        lastPage = page;
        calculatedSinceSave = false;

        // The inputs it embeds, read back, and the comparison they give.
        const auto embedded = ReportInputsFile::embed(pdf.toStdString(), model.reportInputs());
        if (!embedded) return fail("the inputs cannot be embedded");
        const auto inputs = ReportInputsFile::readFromMemory(*embedded);
        if (!inputs) {
            fail("no embedded inputs");
            return;
        }
        lastInputs = *inputs;
        if (inputs->environment != compared.environment)
            fail("the embedded inputs carry other environmental settings");
        if (inputs->current || inputs->future) {
            const auto fromReport = ReportWorkbook::comparison(*inputs);
            if (!fromReport) {
                fail("the report's inputs give no comparison");
            } else {
                if (fromReport->comparison.noOfcasesPerMonth !=
                        compared.comparison.noOfcasesPerMonth ||
                    fromReport->comparison.currentCPP != (compared.current ? currentCPP : 0) ||
                    fromReport->comparison.futureCPP != (compared.future ? futureCPP : 0))
                    fail("the embedded inputs give other costs or another count");
                const auto reported = fromReport->savings();
                if (compared.current && compared.future &&
                    (reported.has_value() != savings.has_value() ||
                     (savings && reported->threeYear != savings->threeYear)))
                    fail("the embedded inputs give another saving");
            }
        }

        // The JSON export and the workbooks, from the screen and from the report.
        const auto json = nlohmann::json::parse(
            model.exportedComparison(CalculatorViewModel::ExportFormat::json).value_or("null"),
            nullptr, false);
        if (number(json["savings"]["threeYear"]) !=
            (savings ? std::optional(savings->threeYear) : std::nullopt))
            fail("the JSON's saving differs");
        checkEnvironmentJson(json, compared, "the JSON export");
        checkWorkbook(model.exportedComparison(CalculatorViewModel::ExportFormat::workbook),
                      "screen", compared);
        if (inputs->current && inputs->future) {
            checkWorkbook(ReportWorkbook::bytes(*inputs, model.texts()), "report", compared);
        }
        checkCli(compared);
        done = "saved";
    }

    void checkWorkbook(const Result<std::string, std::string>& bytes, const QString& from,
                       const ComparisonExport& compared) {
        // A cost that is no finite number has no workbook on any face.
        const auto gap = compared.missing();
        if (gap && gap->why == ComparisonExport::Gap::notFinite) {
            if (bytes) fail("a workbook from the " + from + " for a cost that is no number");
            return;
        }
        if (!bytes) {
            fail("no workbook from the " + from);
            return;
        }
        const std::string file =
            (folder + QString("/%1-%2-%3.xlsx").arg(from).arg(seed).arg(saves)).toStdString();
        QFile out(QString::fromStdString(file));
        if (!out.open(QIODevice::WriteOnly)) return fail("cannot keep the workbook");
        out.write(bytes->data(), qint64(bytes->size()));
        out.close();
        const auto expected = expectedCells(compared);
        for (const auto& [sheet, cells] : expected.items()) {
            const auto held = XlsxCells::read(file, std::stoi(sheet));
            if (!held)
                return fail("the workbook from the " + from + " has no sheet " +
                            QString::fromStdString(sheet));
            for (const auto& [cell, value] : cells.items()) {
                if (!near(held->number(cell), value))
                    fail("the workbook from the " + from + " holds another " +
                         QString::fromStdString(sheet + "!" + cell));
            }
        }
        workbooks.push_back(file);
        recalculated.emplace_back(file, expected);
    }

    // A workbook's number as the value's: equal, to the digits a workbook stores.
    static bool near(std::optional<double> held, const nlohmann::json& value) {
        if (!held || !value.is_number()) return !held && !value.is_number();
        const double expected = value.get<double>();
        return std::fabs(*held - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
    }

    // While the environmental view is on, each scenario's carbon and waste per procedure (or
    // "refused"), as `json` (the export's or the command line's) gives them.
    void checkEnvironmentJson(const nlohmann::json& json, const ComparisonExport& compared,
                              const QString& from) {
        if (!compared.environmentShown()) {
            if (json.contains("environment")) fail(from + " has an environmental view");
            return;
        }
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            const bool isCurrent = tab == CalculationTab::current;
            const auto& scenario = isCurrent ? compared.current : compared.future;
            const auto& view = json["environment"][isCurrent ? "current" : "future"];
            const auto* result =
                scenario && scenario->environmentResult ? &*scenario->environmentResult : nullptr;
            if (!result || !*result) {
                if (!view.contains("refused")) fail(from + " gives figures for a refused view");
                continue;
            }
            const auto& figures = (**result).figures;
            if (!near(number(view["co2ePerProcedure"]), figures.co2ePerProcedure) ||
                !near(number(view["wastePerProcedure"]), figures.wastePerProcedure) ||
                !near(number(view["co2eOverThreeYears"]), figures.co2eOverThreeYears))
                fail(from +
                     " gives other environmental figures: " + QString::fromStdString(view.dump()));
        }
    }

    // The cells every workbook must hold, by sheet: on Model both costs per procedure and the
    // saving; on Environment, while the view is on, each scenario's carbon and waste.
    static nlohmann::json expectedCells(const ComparisonExport& compared) {
        const auto savings = compared.savings();
        const auto cell = [](ModelRow row, CalculationTab tab) {
            return ComparisonWorkbook::modelCell(row, tab);
        };
        nlohmann::json cells;
        cells[cell(ModelRow::costPerProcedure, CalculationTab::current)] =
            compared.current ? nlohmann::json(compared.comparison.currentCPP) : nlohmann::json(0);
        cells[cell(ModelRow::costPerProcedure, CalculationTab::future)] =
            compared.future ? nlohmann::json(compared.comparison.futureCPP) : nlohmann::json(0);
        cells[cell(ModelRow::savingThreeYears, CalculationTab::current)] =
            savings ? nlohmann::json(savings->threeYear) : nlohmann::json();
        nlohmann::json sheets = {{"1", cells}};
        if (!compared.environmentShown()) return sheets;
        const std::string environmentSheet = compared.lifeCycleShown() ? "4" : "3";
        using Row = EnvironmentSheet::FigureRow;
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            const auto& scenario =
                tab == CalculationTab::current ? compared.current : compared.future;
            // A scenario the maker's figures refused has no formulas to hold its figures.
            if (!scenario || !scenario->environmentResult) continue;
            const auto& result = *scenario->environmentResult;
            const EnvironmentFootprint::Figures none;
            const auto& figures = result ? result->figures : none;
            sheets[environmentSheet][EnvironmentSheet::cell(Row::co2ePerProcedure, tab)] =
                figures.co2ePerProcedure;
            sheets[environmentSheet][EnvironmentSheet::cell(Row::wastePerProcedure, tab)] =
                figures.wastePerProcedure;
            sheets[environmentSheet][EnvironmentSheet::cell(Row::co2eOverThreeYears, tab)] =
                figures.co2eOverThreeYears;
        }
        return sheets;
    }

    // The command line, when both tabs were calculated at one count (it takes one --cases).
    void checkCli(const ComparisonExport& compared) {
#ifndef VELMORA_CLI_BINARY
        (void)compared;
    }
#else
        if (!compared.current || !compared.future) return;
        const ScenarioInputs& c = compared.current->figures.inputs;
        const ScenarioInputs& f = compared.future->figures.inputs;
        if (c.noOfCases != f.noOfCases || c.noOfCases != compared.comparison.noOfcasesPerMonth)
            return;
        // It refuses a share that is no number, which the screen reads as 0.
        for (const std::string* share :
             {&c.digitalQN, &c.fiber, &c.compititorReuseable, &c.velmoraStoreSingleUse,
              &c.compititorSingleUse, &f.digitalQN, &f.fiber, &f.velmoraStoreSingleUse}) {
            if (!share->empty() && !NumberText::decimal(*share)) return;
        }
        QStringList arguments = {"compare",
                                 "--json",
                                 "--digital",
                                 QString::fromStdString(c.digitalQN),
                                 "--fiber",
                                 QString::fromStdString(c.fiber),
                                 "--competitor-reusable",
                                 QString::fromStdString(c.compititorReuseable),
                                 "--single-use",
                                 QString::fromStdString(c.velmoraStoreSingleUse),
                                 "--competitor-single-use",
                                 QString::fromStdString(c.compititorSingleUse),
                                 "--cases",
                                 QString::number(c.noOfCases),
                                 "--contract",
                                 c.serviceContract ? "on" : "off",
                                 "--future-digital",
                                 QString::fromStdString(f.digitalQN),
                                 "--future-fiber",
                                 QString::fromStdString(f.fiber),
                                 "--future-single-use",
                                 QString::fromStdString(f.velmoraStoreSingleUse),
                                 "--future-contract",
                                 f.serviceContract ? "on" : "off"};
        // The command line gives one reprocessing energy to every reusable scope, as the
        // panel's actions type it.
        if (const auto& settings = compared.environment) {
            arguments << "--environment"
                      << "--preset"
                      << QString::fromStdString(
                             std::string(EnvironmentPreset::code(settings->preset)))
                      << "--grid-factor"
                      << QString::fromStdString(NumberWriter::cellNumber(settings->gridFactor))
                      << "--reprocessing-kwh"
                      << QString::fromStdString(
                             NumberWriter::cellNumber(settings->reusable[0].reprocessingKwh));
        }
        QProcess cli;
        cli.start(VELMORA_CLI_BINARY, arguments);
        if (!cli.waitForFinished(UiTestSupport::patienceMs)) return fail("velmora-cli hangs");
        const auto json =
            nlohmann::json::parse(cli.readAllStandardOutput().toStdString(), nullptr, false);
        const auto savings = compared.savings();
        if (json.is_discarded() || number(json["currentCPP"]) != compared.comparison.currentCPP ||
            number(json["futureCPP"]) != compared.comparison.futureCPP ||
            number(json["savings"]["threeYear"]) !=
                (savings ? std::optional(savings->threeYear) : std::nullopt))
            fail("velmora-cli compare says " + QString::fromStdString(json.dump()));
        checkEnvironmentJson(json, compared, "velmora-cli compare");
    }
#endif

    const unsigned seed;
    std::mt19937 random;
    std::mt19937 environmentRandom;
    CalculatorViewController& screen;
    const QString folder;
    int step = 0;
    QString done = "start";
    QStringList history;
    QImage lastPage;
    bool calculatedSinceSave = true;
    std::optional<std::int64_t> casesAtLastCalculation;
    std::optional<ReportInputs> lastInputs;
};

std::vector<unsigned> seeds() {
    std::vector<unsigned> chosen;
    if (const char* listed = std::getenv("VELMORA_PROPERTY_SEEDS")) {
        for (const auto& word : QString(listed).split(' ', Qt::SkipEmptyParts))
            chosen.push_back(word.toUInt());
    }
    if (chosen.empty()) chosen.push_back(ciSeed);
    return chosen;
}

}  // namespace

class ComparisonFacesPropertyTest final : public QObject {
    Q_OBJECT

private slots:
    void everyFaceSaysTheSameFiguresAfterEachSave();
};

void ComparisonFacesPropertyTest::everyFaceSaysTheSameFiguresAfterEachSave() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QTemporaryDir folder;
    std::vector<std::pair<std::string, nlohmann::json>> books;
    for (const unsigned seed : seeds()) {
        Run run(seed, *screen, folder.path());
        run.go();
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        qInfo("seed %u: %d saves, %d with a saving, %d with the environmental view", seed,
              run.saves, run.withSaving, run.withEnvironment);
        // LibreOffice recalculates the last few, in one start.
        const size_t from = run.recalculated.size() > 4 ? run.recalculated.size() - 4 : 0;
        books.insert(books.end(), run.recalculated.begin() + qsizetype(from),
                     run.recalculated.end());
    }
    // scripts/setup installs LibreOffice: without it the recalculated figures go unchecked.
    QVERIFY2(LibreOffice::installed(), "LibreOffice is not installed (scripts/setup)");
    const QString out = folder.filePath("recalculated");
    std::vector<std::filesystem::path> files;
    for (const auto& [book, cells] : books)
        files.push_back(book);
    QVERIFY(LibreOffice::recalculate(files, out.toStdString(),
                                     folder.filePath("libreoffice").toStdString()));
    for (const auto& [book, sheets] : books) {
        for (const auto& [sheet, cells] : sheets.items()) {
            const auto held = XlsxCells::read(
                (out + "/" + QFileInfo(QString::fromStdString(book)).fileName()).toStdString(),
                std::stoi(sheet));
            QVERIFY2(held, qPrintable(QString::fromStdString(book + " " + sheet)));
            for (const auto& [cell, value] : cells.items()) {
                const auto figure = held->number(cell);
                QVERIFY2(figure ? value.is_number() &&
                                      std::fabs(*figure - value.get<double>()) <
                                          1e-6 * std::max(1.0, std::fabs(value.get<double>()))
                                : !value.is_number(),
                         qPrintable(QString::fromStdString(book + " " + sheet + "!" + cell)));
            }
        }
    }
}

VELMORA_UI_TEST_MAIN(ComparisonFacesPropertyTest)
#include "ComparisonFacesPropertyTest.moc"
