#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "UiTestSupport.h"
#include "calculator/ui/charts/ChartMainView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/FontCatalogue.h"
#include "session/LocalizationSystem.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

// The chart area alone in a phone-sized window, its value axes in the given locale.
struct ChartArea {
    explicit ChartArea(const std::string& locale = "en_US")
        : view(country, AppDependencies::standard().texts, locale) {
        view.resize(390, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    QBarSet* set(QChartView* chart) const {
        const auto series = chart->chart()->series();
        return series.isEmpty() ? nullptr : qobject_cast<QBarSeries*>(series.first())->barSets()[0];
    }

    // The centre of a bar, in the chart view's coordinates, once the chart has laid out
    // its axes (a layout request is a posted event).
    QPoint barCentre(QChartView* chart, int index) const {
        QCoreApplication::sendPostedEvents();
        const qreal value = set(chart)->at(index);
        const QPointF inScene =
            chart->chart()->mapToPosition(QPointF(index, value / 2), chart->chart()->series()[0]);
        return chart->mapFromScene(inScene);
    }

    std::shared_ptr<UserSelectedCountry> country =
        std::make_shared<UserSelectedCountry>(UserDefaults::standard());
    ChartMainView view;
};

QList<qreal> values(std::initializer_list<qreal> list) {
    return QList<qreal>(list);
}

}  // namespace

class ChartMainViewTest final : public QObject {
    Q_OBJECT

private slots:
    void emptyBeforeTheFirstCalculation();
    void workedExampleShowsItsBarsAndLabels();
    void valueAxisFollowsLocaleCountryAndLanguage_data();
    void valueAxisFollowsLocaleCountryAndLanguage();
    void laterUpdatesReplaceTheValuesAndKeepTheStyling();
    void eachBarIsDrawnInItsTemplateColour();
    void chartsTakeNoInput();
};

void ChartMainViewTest::emptyBeforeTheFirstCalculation() {
    ChartArea area;
    for (QChartView* chart : {area.view.chartView, area.view.annualChartView}) {
        QVERIFY(ChartMainView::barValues(chart).isEmpty());
        QVERIFY(ChartMainView::yAxisLabels(chart).isEmpty());
        QVERIFY(chart->chart()->series().isEmpty());
        for (QAbstractAxis* axis : chart->chart()->axes())
            QVERIFY(!axis->isVisible());
    }
    QVERIFY(!area.view.viewModel().hasCostPerProcedureData());
    QCOMPARE(area.view.costPerProcedureChartLabel->text(), QString("Cost per Procedure"));
    QCOMPARE(area.view.threeYearsSavingChartLabel->text(), QString("3-Year Cost"));
    QCOMPARE(area.view.casesPerMonthLabel->text(), QString("Cases per Month"));
    QVERIFY(area.view.casesPerMonthValueLabel->text().isEmpty());
    UiTestSupport::screenshot(area.view, "ChartMainView-empty");
}

void ChartMainViewTest::workedExampleShowsItsBarsAndLabels() {
    ChartArea area;
    area.view.updateCostPerProcedureChart(120, 98);
    area.view.updateThreeYearChart(40, 120, 98);

    QCOMPARE(ChartMainView::barValues(area.view.chartView), values({120, 98}));
    QCOMPARE(ChartMainView::barValues(area.view.annualChartView), values({172800, 141120}));
    QCOMPARE(ChartMainView::xAxisLabels(area.view.chartView),
             QStringList({"Current Usage", "Future Usage"}));
    QCOMPARE(ChartMainView::xAxisLabels(area.view.annualChartView),
             QStringList({"Current Cost", "Future Cost"}));
    // Round ticks from 0, with 15 % headroom over the highest bar.
    QCOMPARE(ChartMainView::yAxisLabels(area.view.chartView),
             QStringList({"€0", "€20", "€40", "€60", "€80", "€100", "€120"}));
    QCOMPARE(ChartMainView::yAxisLabels(area.view.annualChartView),
             QStringList({"€0", "€25,000", "€50,000", "€75,000", "€100,000", "€125,000", "€150,000",
                          "€175,000"}));
    auto* axis =
        qobject_cast<QCategoryAxis*>(area.view.annualChartView->chart()->axes(Qt::Vertical)[0]);
    QCOMPARE(axis->min(), 0.0);
    QCOMPARE(axis->max(), 172800 * 1.15);
    QCOMPARE(area.view.casesPerMonthValueLabel->text(), QString("40"));
    UiTestSupport::screenshot(area.view, "ChartMainView");
}

void ChartMainViewTest::valueAxisFollowsLocaleCountryAndLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("currency");  // none selected when empty
    QTest::addColumn<QStringList>("firstLabels");
    QTest::addColumn<QString>("currentLabel");
    QTest::newRow("no country is euro") << "en_US"
                                        << "en"
                                        << "" << QStringList({"€0", "€25,000"}) << "Current Cost";
    QTest::newRow("German locale groups with dots")
        << "de_DE"
        << "de"
        << "€" << QStringList({"€0", "€25.000"}) << "Aktuelle Kosten";
    QTest::newRow("the selected country's currency")
        << "en_AU"
        << "en"
        << "A$" << QStringList({"A$0", "A$25,000"}) << "Current Cost";
    QTest::newRow("a currency that looks like markup stays text")
        << "en_US"
        << "en"
        << "<b>R$</b>" << QStringList({"<b>R$</b>0", "<b>R$</b>25,000"}) << "Current Cost";
    // French groups with U+202F, which rich text keeps only as the other no-break space.
    QTest::newRow("French locale, French texts")
        << "fr_FR"
        << "fr"
        << "€" << QStringList({"€0", "€25\u00A0000"}) << "Coût actuel";
}

void ChartMainViewTest::valueAxisFollowsLocaleCountryAndLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, currency);
    QFETCH(QStringList, firstLabels);
    QFETCH(QString, currentLabel);
    ChartArea area(locale.toStdString());
    area.view.updateCostPerProcedureChart(120, 98);
    area.view.updateThreeYearChart(40, 120, 98);
    // A country and a language chosen after the chart was drawn show when the screen sets
    // its texts again.
    if (!currency.isEmpty()) {
        area.country->setCountryModel({"Somewhere", true, true, "xx", currency.toStdString()});
    }
    AppDependencies::standardLocalization().setLanguage(language.toStdString());
    area.view.updateTexts();
    QCOMPARE(ChartMainView::yAxisLabels(area.view.annualChartView).mid(0, 2), firstLabels);
    QCOMPARE(ChartMainView::xAxisLabels(area.view.annualChartView)[0], currentLabel);
    QCOMPARE(area.view.threeYearsSavingChartLabel->text(),
             QString::fromStdString(AppDependencies::standardLocalization().localizedString(
                 "Calculator.3.Years.Savings")));
    if (language == "de") UiTestSupport::screenshot(area.view, "ChartMainView-de");
}

void ChartMainViewTest::laterUpdatesReplaceTheValuesAndKeepTheStyling() {
    ChartArea area;
    area.view.updateCostPerProcedureChart(120, 0);  // a refused future calculation
    area.view.updateThreeYearChart(40, 120, 0);
    QBarSet* first = area.set(area.view.chartView);
    QBarSeries* series = qobject_cast<QBarSeries*>(area.view.chartView->chart()->series()[0]);
    QCOMPARE(series->barWidth(), 0.9);
    QVERIFY(series->isLabelsVisible());
    QCOMPARE(first->label(), QString());
    const std::optional<QFont> light = FontCatalogue::named("HelveticaNeue-Light", 10);
    QVERIFY(light);
    QCOMPARE(first->labelFont(), *light);
    first->setLabelColor(Qt::red);  // a styling only the chart's creation would undo

    area.view.updateCostPerProcedureChart(120, 98);
    area.view.updateThreeYearChart(0, 120, 98);

    QCOMPARE(area.view.chartView->chart()->series().size(), 1);
    QCOMPARE(area.set(area.view.chartView), first);
    QCOMPARE(first->labelColor(), QColor(Qt::red));
    QCOMPARE(ChartMainView::barValues(area.view.chartView), values({120, 98}));
    QCOMPARE(ChartMainView::barValues(area.view.annualChartView), values({0, 0}));
    // No bar above 0: the value axis runs from 0 to 1.
    QCOMPARE(ChartMainView::yAxisLabels(area.view.annualChartView),
             QStringList({"€0", "€0.2", "€0.4", "€0.6", "€0.8", "€1"}));
    QCOMPARE(area.view.casesPerMonthValueLabel->text(), QString("0"));
}

void ChartMainViewTest::eachBarIsDrawnInItsTemplateColour() {
    ChartArea area;
    area.view.updateCostPerProcedureChart(120, 98);
    const QList<QColor>& template_ = ChartMainView::materialColors();
    for (int bar : {0, 1}) {
        const QPoint centre = area.barCentre(area.view.chartView, bar);
        QCOMPARE(UiTestSupport::colorAt(*area.view.chartView, centre), template_[bar]);
    }
}

void ChartMainViewTest::chartsTakeNoInput() {
    ChartArea area;
    area.view.updateCostPerProcedureChart(120, 98);
    QChartView* chart = area.view.chartView;
    QVERIFY(!chart->isInteractive());
    QCOMPARE(chart->rubberBand(), QChartView::RubberBands(QChartView::NoRubberBand));
    QVERIFY(!chart->chart()->legend()->isVisible());
    QVERIFY(chart->chart()->title().isEmpty());
    QCOMPARE(chart->chart()->axes(Qt::Vertical).size(), 1);  // no right axis
    QCOMPARE(chart->chart()->axes(Qt::Vertical)[0]->alignment(), Qt::AlignLeft);

    QBarSet* set = area.set(chart);
    QSignalSpy clicked(set, &QBarSet::clicked);
    QSignalSpy hovered(set, &QBarSet::hovered);
    const QPoint bar = area.barCentre(chart, 0);
    QAbstractAxis* values = chart->chart()->axes(Qt::Vertical)[0];
    const auto range = [values] {
        auto* axis = qobject_cast<QCategoryAxis*>(values);
        return std::pair(axis->min(), axis->max());
    };
    const auto before = range();
    QTest::mouseMove(chart->viewport(), bar);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, bar);
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, bar);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(hovered.count(), 0);
    QCOMPARE(range(), before);                     // no zoom
    QCOMPARE(set->selectedBars(), QList<int>{1});  // the second bar's colour, nothing more
}

VELMORA_UI_TEST_MAIN(ChartMainViewTest)
#include "ChartMainViewTest.moc"
