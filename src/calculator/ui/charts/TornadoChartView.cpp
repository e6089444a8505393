#include "calculator/ui/charts/TornadoChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "calculator/ui/charts/ChartMainView.h"
#include "platform/NumberWriter.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"

namespace {

constexpr int labelFontSize = 8;
// Tall enough for Qt Charts to draw a label of labelLines lines whole beside its bar.
constexpr int barHeight = 48;
constexpr int chartFrameHeight = 100;  // the value axis, its title and the legend
const QMargins chartMargins(2, 4, 6, 2);
// Qt Charts gives the axes on one side at most 40 % of the chart's width and cuts their
// labels to what is left after the axis's own padding and the label's text margins.
constexpr double axisPortion = 0.4;
constexpr int labelPadding = 24;

// A saving that is not finite (a repair interval of 0) draws as no change.
qreal finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

TornadoChartView::TornadoChartView(QWidget* parent)
    : TornadoAreaView(parent),
      titleLabel(PlainText::label(new QLabel(this))),
      chartView(new QChartView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A chart's own title is cut to one line; a caption wraps.
    titleLabel->setWordWrap(true);
    titleLabel->setFont(FontCatalogue::boldSystemFont(12));
    layout->addWidget(titleLabel);
    layout->addWidget(chartView);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setRubberBand(QChartView::NoRubberBand);
    chartView->setInteractive(false);
    chartView->setFocusPolicy(Qt::NoFocus);
    chartView->viewport()->setFocusPolicy(Qt::NoFocus);
    chartView->setAttribute(Qt::WA_TransparentForMouseEvents);
    chartView->setMinimumHeight(chartFrameHeight);
}

void TornadoChartView::showTornado(const QString& title, const QString& axisTitle, double base,
                                   const QList<Bar>& bars, const ValueText& writer) {
    valueText = writer;
    labels.clear();
    changes.clear();
    QStringList described;
    const auto count = std::min<qsizetype>(bars.size(), mostBars);
    for (qsizetype at = 0; at < count; ++at) {
        labels << bars[at].label;
        changes << qMakePair(finiteOrZero(bars[at].lower - base),
                             finiteOrZero(bars[at].higher - base));
    }
    for (const Bar& bar : bars) {
        described << QString("%1: %2 / %3").arg(bar.label, bar.lowerText, bar.higherText);
    }
    titleLabel->setText(title);
    chartView->setMinimumHeight(chartFrameHeight + barHeight * int(count));
    chartView->setAccessibleName(title);
    chartView->setAccessibleDescription(described.join('\n'));

    axis = axisTitle;
    chartStale = true;
    setVisible(count > 0);
    if (isVisible()) drawChart();
}

void TornadoChartView::showEvent(QShowEvent* event) {
    TornadoAreaView::showEvent(event);
    if (chartStale) drawChart();
}

void TornadoChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The labels were wrapped for another width.
    if (labels.isEmpty() || labelLineWidth() == wrappedFor) return;
    chartStale = true;
    if (isVisible()) drawChart();
}

QStringList TornadoChartView::axisLabels() const {
    const QChart* chart = chartView->chart();
    const auto axes = chart ? chart->axes(Qt::Horizontal) : QList<QAbstractAxis*>();
    auto* values = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
    return values ? values->categoriesLabels() : QStringList();
}

qreal TornadoChartView::niceReach(qreal least) {
    // 1, 2, 2.5 or 5 times a power of ten, the first at least `least`.
    const qreal power = std::pow(10.0, std::floor(std::log10(std::max(least, qreal(1)))));
    for (const qreal step : {1.0, 2.0, 2.5, 5.0}) {
        if (step * power >= least) return step * power;
    }
    return 10 * power;
}

int TornadoChartView::labelLineWidth() const {
    const int chartWidth = chartView->width() - chartMargins.left() - chartMargins.right();
    return std::max(int(axisPortion * chartWidth) - labelPadding, 40);
}

QString TornadoChartView::wrappedLabel(const QString& label, const QFontMetrics& metrics,
                                       int lineWidth) {
    const QStringList words = label.split(' ', Qt::SkipEmptyParts);
    QStringList lines;
    QString line;
    qsizetype next = 0;
    for (; next < words.size(); ++next) {
        const QString longer = line.isEmpty() ? words[next] : line + ' ' + words[next];
        if (metrics.horizontalAdvance(longer) <= lineWidth) {
            line = longer;
            continue;
        }
        if (line.isEmpty() || lines.size() + 1 == labelLines) break;
        lines << line;
        line = words[next];
    }
    // The last line takes what is left, shortened when it does not fit.
    QStringList rest{line};
    rest << words.mid(next);
    const QString last = rest.join(' ').trimmed();
    lines << metrics.elidedText(last, Qt::ElideRight, lineWidth);
    for (QString& shown : lines)
        shown = shown.toHtmlEscaped();
    return lines.join("<br>");
}

void TornadoChartView::drawChart() {
    chartStale = false;
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(chartMargins);

    const auto colors = ChartMainView::materialColors();
    auto* lower = new QBarSet(QStringLiteral("\u221225\u00A0%"));
    auto* higher = new QBarSet(QStringLiteral("+25\u00A0%"));
    lower->setColor(colors.value(0));
    higher->setColor(colors.value(1));
    QStringList categories;
    const QFontMetrics labelMetrics(FontCatalogue::systemFont(labelFontSize));
    wrappedFor = labelLineWidth();
    qreal widest = 1;
    // Qt lists categories from the bottom up: the widest bar goes in last.
    for (qsizetype at = labels.size() - 1; at >= 0; --at) {
        const qreal down = changes[at].first;
        const qreal up = changes[at].second;
        *lower << down;
        *higher << up;
        categories << wrappedLabel(labels[at], labelMetrics, wrappedFor);
        widest = std::max({widest, std::fabs(down), std::fabs(up)});
    }

    auto* series = new QHorizontalStackedBarSeries(chart);
    series->append(lower);
    series->append(higher);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis(chart);
    names->append(categories);
    names->setLabelsFont(FontCatalogue::systemFont(labelFontSize));
    names->setGridLineVisible(false);
    // Five values from −reach to reach, written in the app's language (a value axis would
    // write them in C's form): each the end of a category, labelled on its value.
    const qreal reach = niceReach(widest * 1.1);
    auto* values = new QCategoryAxis(chart);
    values->setRange(-reach, reach);
    values->setStartValue(-reach * 1.001);
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int step = -2; step <= 2; ++step) {
        const qreal at = reach * step / 2;
        values->append(
            valueText ? valueText(at) : QString::fromStdString(NumberWriter::cellNumber(at)), at);
    }
    values->setLabelsFont(FontCatalogue::systemFont(labelFontSize));
    values->setTitleText(axis);
    values->setTitleFont(FontCatalogue::systemFont(labelFontSize));
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(FontCatalogue::systemFont(labelFontSize));
    chart->legend()->setVisible(!labels.isEmpty());

    // The view made a chart of its own (or holds the last one), which it lets go of here
    // without deleting it.
    const std::unique_ptr<QChart> previous(chartView->chart());
    chartView->setChart(chart);
}
