/*
 * Builds the charts module's views: the chart area as a ChartMainView using the system's number
 * locale, and the tornado panel as a TornadoChartView.
 */
#include "calculator/ui/charts/ChartViews.h"

#include "calculator/ui/charts/ChartMainView.h"
#include "calculator/ui/charts/TornadoChartView.h"

ChartAreaView* ChartViews::makeChartArea(std::shared_ptr<const SelecctedCountryProtocol> country,
                                         const TextLookup& texts, QWidget* parent) {
    return new ChartMainView(std::move(country), texts, ChartMainView::systemLocaleName(), parent);
}

TornadoAreaView* ChartViews::makeTornadoView(QWidget* parent) {
    return new TornadoChartView(parent);
}

// The static is made on the first call, and every call returns that same object.
extern "C" ChartsModule* velmora_charts_module() {
    static ChartViews views;
    return &views;
}
