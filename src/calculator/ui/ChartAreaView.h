#pragma once

#include <QWidget>
#include <cstdint>

// The calculator screen's chart area as the screen sees it: its texts and the two updates
// after a calculation. The charts themselves (ChartMainView) come from the charts module
// (ChartsModule), because Qt Charts maps the OpenGL libraries. This base alone is the area
// left empty when that module cannot be loaded: the screen still calculates, without charts.
// Main thread only.
class ChartAreaView : public QWidget {
    Q_OBJECT

public:
    explicit ChartAreaView(QWidget* parent = nullptr);

    // Captions and axis labels in the language in use and with the current country's
    // currency; the screen calls it whenever it sets its texts.
    virtual void updateTexts() {}
    // After every calculate action of either scenario, in this order.
    virtual void updateCostPerProcedureChart(double /*current*/, double /*future*/) {}
    virtual void updateThreeYearChart(std::int64_t /*noOfcasesPerMonth*/, double /*current*/,
                                      double /*future*/) {}
};
