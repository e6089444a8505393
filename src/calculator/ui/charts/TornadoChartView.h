#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "calculator/ui/TornadoAreaView.h"

class QFontMetrics;

class QChartView;
class QLabel;

// The tornado chart of the sensitivity panel, drawn with Qt Charts: a horizontal bar per
// input from the saving as entered to the saving with that input 25 % lower (one colour)
// and 25 % higher (the other), the widest at the top. The value axis is the change
// against the saving as entered. Only the widest bars are drawn, so that a narrow
// screen keeps them legible; the chart's accessible description lists every bar. A bar's
// label is wrapped onto two lines within the room the chart gives its labels, and shortened
// with an ellipsis only where two lines cannot hold it; the description keeps it whole. For
// reading only, like the calculator's other charts. While the view is hidden the chart is
// only noted and drawn when the view is next shown: a chart takes several times longer to
// build than the calculation it shows. Built by the charts module (ChartsModule). Main
// thread only.
class TornadoChartView final : public TornadoAreaView {
    Q_OBJECT

public:
    static constexpr int mostBars = 8;

    explicit TornadoChartView(QWidget* parent = nullptr);

    QLabel* const titleLabel;
    QChartView* const chartView;

    // `bars` widest first, `base` the saving with nothing moved; the titles in the
    // language in use. No bars: the chart is hidden.
    void showTornado(const QString& title, const QString& axisTitle, double base,
                     const QList<Bar>& bars, const ValueText& valueText) override;
    // The change axis' labels from the left, as drawn.
    QStringList axisLabels() const;
    // The bars' labels from the top down, as drawn.
    QStringList barLabels() const override { return labels; }
    // The bars' two ends against the saving as entered, from the top down: (lower,
    // higher) per bar.
    QList<QPair<qreal, qreal>> barChanges() const { return changes; }

    static constexpr int labelLines = 2;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawChart();
    // `label` as the chart draws it (rich text) within `lineWidth` on at most labelLines.
    static QString wrappedLabel(const QString& label, const QFontMetrics& metrics, int lineWidth);
    // The end of the change axis on either side of 0: a round figure at least `least`.
    static qreal niceReach(qreal least);
    // The width of a label line at the view's present width.
    int labelLineWidth() const;

    QStringList labels;
    QList<QPair<qreal, qreal>> changes;
    ValueText valueText;
    // The next chart's bars are `labels` and `changes`; its axis title:
    QString axis;
    bool chartStale = false;
    // The label line width the drawn chart was wrapped for.
    int wrappedFor = 0;
};
