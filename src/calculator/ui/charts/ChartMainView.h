#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <string>

#include "calculator/AnnualChartAxisValueFormatter.h"
#include "calculator/CharstsViewModel.h"
#include "calculator/ChartAxisValueFormatter.h"
#include "calculator/ChartYAxisValueFormatter.h"
#include "calculator/ui/ChartAreaView.h"
#include "platform/TextLookup.h"
#include "session/SelecctedCountryProtocol.h"
#include "session/UserSelectedCountry.h"

class QBarCategoryAxis;
class QBarSeries;
class QCategoryAxis;
class QChartView;
class QLabel;

// The calculator screen's chart area: the cost per procedure of both scenarios
// (`chartView`) and their cost over three years (`annualChartView`), each under its
// caption, drawn with Qt Charts from a CharstsViewModel. The charts are for reading
// only: no selection, zoom, rubber band or hover. Before a chart's first update it is
// empty (no bars, no axes). One widget, so that the report can take its picture with
// grab(). Built by the charts module (ChartsModule). Main thread only.
class ChartMainView final : public ChartAreaView {
    Q_OBJECT

public:
    // Our "material" colour template: a new data set's bars take its colours in order.
    static const QList<QColor>& materialColors();
    // The name of the system's number locale ("de_DE"), for the value-axis labels.
    static std::string systemLocaleName();

    // `country` gives the currency of the value-axis labels, `texts` the texts,
    // `localeName` the number format of the value axis.
    ChartMainView(std::shared_ptr<const SelecctedCountryProtocol> country, const TextLookup& texts,
                  const std::string& localeName = systemLocaleName(), QWidget* parent = nullptr);
    ~ChartMainView() override;

    QLabel* const costPerProcedureChartLabel;
    QChartView* const chartView;
    QLabel* const threeYearsSavingChartLabel;
    QChartView* const annualChartView;
    QLabel* const casesPerMonthLabel;
    QLabel* const casesPerMonthValueLabel;  // the cases of the last three-year update

    // Captions and axis labels in the language in use and with the current country's
    // currency; the screen calls it whenever it sets its texts.
    void updateTexts() override;
    // After every calculate action of either scenario, in this order.
    void updateCostPerProcedureChart(double current, double future) override;
    void updateThreeYearChart(std::int64_t noOfcasesPerMonth, double current,
                              double future) override;

    const CharstsViewModel& viewModel() const { return charts; }

    // What a chart of this view shows, for tests and the report: its bar values (x 0
    // then x 1; none before its first update), its x-axis labels and its value-axis labels
    // from 0 upwards.
    static QList<qreal> barValues(const QChartView* chart);
    static QStringList xAxisLabels(const QChartView* chart);
    static QStringList yAxisLabels(const QChartView* chart);

private:
    struct BarChart {
        QChartView* view = nullptr;
        const AxisValueFormatter* xAxisFormatter = nullptr;
        QBarCategoryAxis* xAxis = nullptr;
        QCategoryAxis* leftAxis = nullptr;
        QBarSeries* series = nullptr;  // none before the first update
    };

    void configureBarChart(BarChart& chart, bool isThreeYearChart);
    void showBars(BarChart& chart, CharstsViewModel::Update update, const ChartBars& bars);
    void updateAxisLabels(BarChart& chart);
    void layOutNow(BarChart& chart);

    TextLookup texts;
    const ChartAxisValueFormatter usageFormatter;
    const AnnualChartAxisValueFormatter costFormatter;
    const ChartYAxisValueFormatter valueFormatter;
    CharstsViewModel charts;
    BarChart costPerProcedure;
    BarChart threeYear;
};
