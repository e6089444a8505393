// Composing and writing one report as the save button does it: the details picture
// laid out and taken at two pixels a point, the chart picture, the PDF page drawn, its
// author set with qpdf, and the bytes written into the report folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/ui/Appearance.h"
#include "reports/VelmoraFileManager.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/PDFCreator.h"
#include "shell/AppDependencies.h"

namespace {

void prepareApplication() {
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "ReportDocumentBenchmark";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        Appearance::apply();
        return created;
    }();
    (void)application;
}

// A stand-in for the chart area: bars and lines over the area's 358 x 560 points.
class ChartArea final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::gray);
        for (int y = 20; y < height(); y += 40)
            painter.drawLine(40, y, width() - 10, y);
        painter.fillRect(60, 80, 100, 200, QColor(38, 166, 154));
        painter.fillRect(200, 150, 100, 130, QColor(92, 107, 192));
        painter.drawText(60, 320, "Current Usage");
    }
};

void BM_ComposeAndWriteReport(benchmark::State& state) {
    prepareApplication();
    ChartArea chart;
    chart.resize(358, 560);
    const ContentTableViewCell::Values current = {"€566", "€312", "€38", "€44", "€170"};
    const ContentTableViewCell::Values future = {"€365", "€125", "€31", "€38", "€170"};
    const TextLookup texts = AppDependencies::standard().texts;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QPicture details = ContentView::picture(390, texts, current, future);
        const QPicture picture = PDFCreator::recording(chart);
        const QByteArray pdf = PDFCreator(texts, picture, QString(), details).makePDFData();
        const auto locations = VelmoraFileManager::reportLocations("Ward", "Q3 review", "bench");
        VelmoraFileManager::writeReport(pdf.toStdString(), locations.value());
        bytes = std::size_t(pdf.size());
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_ComposeAndWriteReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
