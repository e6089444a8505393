#pragma once

#include <QList>
#include <QStringList>

#include "calculator/ui/TornadoAreaView.h"

class QChartView;
class QLabel;

// The tornado chart of the sensitivity panel, drawn with Qt Charts: a horizontal bar per
// input from the saving as entered to the saving with that input 25 % lower (one colour)
// and 25 % higher (the other), the widest at the top. The value axis is the change
// against the saving as entered. Only the widest bars are drawn, so that a narrow
// screen keeps them legible; the chart's accessible description lists every bar. For
// reading only, like the calculator's other charts. Built into the charts module
// (ChartsModule). Main thread only.
class TornadoChartView final : public TornadoAreaView {
    Q_OBJECT

public:
    static constexpr int mostBars = 8;

    explicit TornadoChartView(QWidget* parent = nullptr);

    QLabel* const titleLabel;
    QChartView* const chartView;

    void showTornado(const QString& title, const QString& axisTitle, double base,
                     const QList<Bar>& bars) override;
    QStringList barLabels() const override { return labels; }
    // The bars' two ends against the saving as entered, from the top down: (lower,
    // higher) per bar.
    QList<QPair<qreal, qreal>> barChanges() const { return changes; }

private:
    QStringList labels;
    QList<QPair<qreal, qreal>> changes;
};
