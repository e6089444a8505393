#include "calculator/ui/charts/ChartMainView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPen>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>

#include "calculator/ChartYAxisScale.h"
#include "platform/Log.h"
#include "platform/NumberWriter.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"

namespace {

constexpr const char* valueLabelFontName = "HelveticaNeue-Light";
constexpr int valueLabelFontSize = 10;
constexpr int axisLabelFontSize = 10;
constexpr qreal barWidth = 0.9;  // of the distance between two bars
// Room for the value axis's eight labels one above another (ChartYAxisScale::labelCount):
// Qt Charts cuts every label to "..." once the ticks lie closer than a label is high.
constexpr int chartHeight = 280;

QFont valueLabelFont() {
    if (const auto font = FontCatalogue::named(valueLabelFontName, valueLabelFontSize))
        return *font;
    Log::write(std::string("Charts: the font ") + valueLabelFontName +
               " is missing; bar values use the system font");
    return FontCatalogue::systemFont(valueLabelFontSize);
}

QLabel* caption(QWidget* parent) {
    auto* label = PlainText::label(new QLabel(parent));
    label->setFont(FontCatalogue::boldSystemFont(15));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named("headingColor", Qt::black));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

QString text(const AxisValueFormatter& formatter, double value, ChartAxis axis) {
    return QString::fromStdString(formatter.stringForValue(value, axis));
}

// Axis labels are rich text: a text of ours or of the service (the currency) is escaped,
// and read back as plain text. Rich text folds every space but U+00A0 into a plain one, so
// the other no-break spaces that group digits in some locales (U+202F in French) become
// U+00A0 and the number stays on one line.
QString labelMarkup(const QString& label) {
    QString markup;
    for (const QChar character : label.toHtmlEscaped()) {
        markup += character.isSpace() && character != u' ' ? QStringLiteral("&nbsp;")
                                                           : QString(character);
    }
    return markup;
}

QString labelText(const QString& markup) {
    return QTextDocumentFragment::fromHtml(markup).toRawText();
}

// Qt Charts gives a bar's label only a third of a two-bar chart's width and cuts a longer
// one short, so a label of several words goes on two lines, broken at the space nearest
// its middle, both lines centred.
QString xAxisLabelMarkup(const QString& label) {
    qsizetype breakAt = -1;
    for (qsizetype at = label.indexOf(' '); at >= 0; at = label.indexOf(' ', at + 1)) {
        if (breakAt < 0 || std::abs(at - label.size() / 2) < std::abs(breakAt - label.size() / 2)) {
            breakAt = at;
        }
    }
    const QString lines = breakAt < 0 ? labelMarkup(label)
                                      : labelMarkup(label.left(breakAt)) + "<br>" +
                                            labelMarkup(label.mid(breakAt + 1));
    return "<div align=\"center\">" + lines + "</div>";
}

QString xAxisLabelText(const QString& markup) {
    QString lines = markup;
    return labelText(lines.replace("<br>", " "));
}

template <class Axis>
Axis* axisOf(const QChartView* view, Qt::Orientation orientation) {
    if (!view || !view->chart()) return nullptr;
    for (QAbstractAxis* axis : view->chart()->axes(orientation)) {
        if (auto* found = qobject_cast<Axis*>(axis)) return found;
    }
    return nullptr;
}

QBarSet* firstBarSet(const QChartView* view) {
    if (!view || !view->chart()) return nullptr;
    for (QAbstractSeries* series : view->chart()->series()) {
        auto* bars = qobject_cast<QBarSeries*>(series);
        if (bars && bars->count() > 0) return bars->barSets().first();
    }
    return nullptr;
}

}  // namespace

const QList<QColor>& ChartMainView::materialColors() {
    // Teal, indigo, amber and deep orange of the material palette, at 400.
    static const QList<QColor> colors = {QColor(0x26, 0xA6, 0x9A), QColor(0x5C, 0x6B, 0xC0),
                                         QColor(0xFF, 0xCA, 0x28), QColor(0xFF, 0x70, 0x43)};
    return colors;
}

std::string ChartMainView::systemLocaleName() {
    return QLocale::system().name().toStdString();
}

ChartMainView::ChartMainView(std::shared_ptr<const SelecctedCountryProtocol> country,
                             const TextLookup& texts, const std::string& localeName,
                             QWidget* parent)
    : ChartAreaView(parent),
      costPerProcedureChartLabel(caption(this)),
      chartView(new QChartView(this)),
      threeYearsSavingChartLabel(caption(this)),
      annualChartView(new QChartView(this)),
      casesPerMonthLabel(PlainText::label(new QLabel(this))),
      casesPerMonthValueLabel(PlainText::label(new QLabel(this))),
      texts(texts),
      usageFormatter(texts),
      costFormatter(texts),
      valueFormatter(NumberFormatter(localeName, 0, 1), std::move(country)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(costPerProcedureChartLabel);
    layout->addWidget(chartView);
    layout->addSpacing(10);
    layout->addWidget(threeYearsSavingChartLabel);
    layout->addWidget(annualChartView);
    auto* cases = new QHBoxLayout;
    cases->addWidget(casesPerMonthLabel);
    cases->addStretch(1);
    cases->addWidget(casesPerMonthValueLabel);
    layout->addLayout(cases);
    casesPerMonthValueLabel->setFont(FontCatalogue::boldSystemFont(14));

    costPerProcedure.view = chartView;
    threeYear.view = annualChartView;
    configureBarChart(costPerProcedure, false);
    configureBarChart(threeYear, true);
    updateTexts();
}

ChartMainView::~ChartMainView() = default;

void ChartMainView::configureBarChart(BarChart& chart, bool isThreeYearChart) {
    chart.xAxisFormatter =
        isThreeYearChart ? static_cast<const AxisValueFormatter*>(&costFormatter) : &usageFormatter;
    auto* qchart = new QChart;
    qchart->legend()->hide();
    qchart->setTitle(QString());
    qchart->setAnimationOptions(QChart::NoAnimation);
    qchart->setBackgroundRoundness(0);
    qchart->setMargins(QMargins(2, 6, 6, 2));

    chart.xAxis = new QBarCategoryAxis(qchart);
    chart.xAxis->setLabelsFont(FontCatalogue::systemFont(axisLabelFontSize));
    chart.xAxis->setGridLineVisible(false);
    // The left axis is the only value axis: there is none on the right.
    chart.leftAxis = new QCategoryAxis(qchart);
    chart.leftAxis->setLabelsFont(FontCatalogue::systemFont(axisLabelFontSize));
    chart.leftAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    qchart->addAxis(chart.xAxis, Qt::AlignBottom);
    qchart->addAxis(chart.leftAxis, Qt::AlignLeft);
    chart.xAxis->setVisible(false);  // the empty chart shows no axes
    chart.leftAxis->setVisible(false);

    QChartView& view = *chart.view;
    // The view made a chart of its own, which it lets go of here without deleting it.
    const std::unique_ptr<QChart> madeByTheView(view.chart());
    view.setChart(qchart);
    view.setRenderHint(QPainter::Antialiasing);
    view.setMinimumHeight(chartHeight);
    // Read only: no rubber band, no item takes a click or a hover, and every mouse or wheel
    // event goes on to the screen underneath, which may scroll.
    view.setRubberBand(QChartView::NoRubberBand);
    view.setInteractive(false);
    view.setFocusPolicy(Qt::NoFocus);
    view.viewport()->setFocusPolicy(Qt::NoFocus);  // no Tab stop that shows nothing
    view.setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChartMainView::updateTexts() {
    costPerProcedureChartLabel->setText(
        QtText::of(texts, CharstsViewModel::costPerProcedureChartKey));
    threeYearsSavingChartLabel->setText(
        QtText::of(texts, CharstsViewModel::threeYearsSavingChartKey));
    casesPerMonthLabel->setText(QtText::of(texts, CharstsViewModel::casesPerMonthKey));
    updateAxisLabels(costPerProcedure);
    updateAxisLabels(threeYear);
}

void ChartMainView::updateCostPerProcedureChart(double current, double future) {
    const CharstsViewModel::Update update = charts.updateCostPerProcedureChart(current, future);
    showBars(costPerProcedure, update, *charts.costPerProcedureBars());
}

void ChartMainView::updateThreeYearChart(std::int64_t noOfcasesPerMonth, double current,
                                         double future) {
    const CharstsViewModel::Update update =
        charts.updateThreeYearChart(noOfcasesPerMonth, current, future);
    casesPerMonthValueLabel->setText(
        QString::fromStdString(NumberWriter(texts.languageCode()).count(noOfcasesPerMonth)));
    showBars(threeYear, update, *charts.threeYearBars());
}

void ChartMainView::showBars(BarChart& chart, CharstsViewModel::Update update,
                             const ChartBars& bars) {
    if (update == CharstsViewModel::Update::replaced) {
        // A changed value lays the whole series out again; an unchanged one is left.
        QBarSet* set = chart.series->barSets().first();
        if (set->at(0) != bars.current) set->replace(0, bars.current);
        if (set->at(1) != bars.future) set->replace(1, bars.future);
        updateAxisLabels(chart);
        return;
    }
    auto* set = new QBarSet(QString::fromUtf8(CharstsViewModel::dataSetLabel));
    set->append(QList<qreal>{bars.current, bars.future});
    // A bar set has one colour. The second bar takes the template's next colour as a
    // "selected" bar: nothing else selects or deselects, since the chart takes no input.
    const QList<QColor>& colors = materialColors();
    set->setColor(colors[0]);
    set->setSelectedColor(colors[1]);
    set->selectBar(1);
    set->setPen(Qt::NoPen);
    set->setLabelFont(valueLabelFont());
    set->setLabelColor(ColorCatalogue::named("primaryTextColor", Qt::black));

    chart.series = new QBarSeries;
    chart.series->append(set);
    chart.series->setBarWidth(barWidth);
    chart.series->setLabelsVisible(true);
    chart.series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Whole amounts of up to fifteen digits, never in exponent form.
    chart.series->setLabelsPrecision(15);
    chart.view->chart()->addSeries(chart.series);
    chart.series->attachAxis(chart.xAxis);
    chart.series->attachAxis(chart.leftAxis);
    chart.xAxis->setVisible(true);
    chart.leftAxis->setVisible(true);
    updateAxisLabels(chart);
}

void ChartMainView::updateAxisLabels(BarChart& chart) {
    // Qt Charts lays every label of an axis out again, as rich text, whenever the axis
    // changes, so an axis is only touched when what it shows differs: a recalculation
    // with the same figures, or a language switch that keeps the texts, costs nothing.
    const QStringList categories = {xAxisLabelMarkup(text(*chart.xAxisFormatter, 0, ChartAxis::x)),
                                    xAxisLabelMarkup(text(*chart.xAxisFormatter, 1, ChartAxis::x))};
    if (chart.xAxis->categories() != categories) chart.xAxis->setCategories(categories);
    if (!chart.series) return layOutNow(chart);

    const QList<qreal> bars = barValues(chart.view);
    const ChartYAxisScale scale = ChartYAxisScale::forBars({bars.begin(), bars.end()});
    QStringList labels;
    for (const double tick : scale.ticks)
        labels.append(labelMarkup(text(valueFormatter, tick, ChartAxis::left)));
    QList<qreal> ends;
    for (const QString& label : chart.leftAxis->categoriesLabels())
        ends.append(chart.leftAxis->endValue(label));
    const QList<qreal> ticks(scale.ticks.begin(), scale.ticks.end());
    if (chart.leftAxis->categoriesLabels() != labels || ends != ticks ||
        chart.leftAxis->startValue() != scale.minimum) {
        // QValueAxis formats its labels itself; a category axis with one category ending
        // on each tick shows our texts at the tick values.
        for (const QString& label : chart.leftAxis->categoriesLabels()) {
            chart.leftAxis->remove(label);
        }
        chart.leftAxis->setStartValue(scale.minimum);
        for (qsizetype at = 0; at < labels.size(); ++at) {
            chart.leftAxis->append(labels[at], ticks[at]);
        }
    }
    chart.leftAxis->setRange(scale.minimum, scale.maximum);
    layOutNow(chart);
}

void ChartMainView::layOutNow(BarChart& chart) {
    // The report takes its picture right after a calculation, before the event loop would
    // run the layout requests, so the chart and the captions take their places at once.
    if (QGraphicsLayout* axes = chart.view->chart()->layout()) axes->activate();
    layout()->activate();
}

QList<qreal> ChartMainView::barValues(const QChartView* chart) {
    QList<qreal> values;
    if (const QBarSet* set = firstBarSet(chart)) {
        for (int index = 0; index < set->count(); ++index)
            values.append(set->at(index));
    }
    return values;
}

QStringList ChartMainView::xAxisLabels(const QChartView* chart) {
    QStringList labels;
    if (auto* axis = axisOf<QBarCategoryAxis>(chart, Qt::Horizontal)) {
        for (const QString& markup : axis->categories())
            labels.append(xAxisLabelText(markup));
    }
    return labels;
}

QStringList ChartMainView::yAxisLabels(const QChartView* chart) {
    QStringList labels;
    if (auto* axis = axisOf<QCategoryAxis>(chart, Qt::Vertical)) {
        for (const QString& markup : axis->categoriesLabels())
            labels.append(labelText(markup));
    }
    return labels;
}
