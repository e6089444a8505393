// The preview's answer to a file, offscreen and then on an X display (screenPlatform): from
// the preview screen loaded over the file to its pages drawn, or to its message that the file
// cannot be shown, each crafted file against the sample report in the same run (ratio: the
// crafted file's time over the sample's, which the check aims to keep under 3). Each also
// says how far the process's peak resident set rose above what it held before ("peak_MB",
// VmHWM after the answer minus VmRSS before; the aim is 300 MB at most).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPdfDocument>
#include <QPdfView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "CraftedPdf.h"
#include "PeakMemory.h"
#include "ReportPage.h"
#include "platform/Log.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/QtMainQueue.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "reports/ui/pdfview/PDFPageView.h"
#include "shell/AppDependencies.h"

namespace {

// One application for the whole program, bound as the main queue, never destroyed.
void prepareApplication() {
    static QApplication* application = [] {
        useScreenPlatform(screenPlatform());
        static int argc = 1;
        static char name[] = "ReportPreviewBenchmark";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        Appearance::apply();
        QtMainQueue::bind();
        // Each refusal is logged; the measurements are what is read here.
        Log::setSink([](std::string_view) {});
        return created;
    }();
    (void)application;
}

// The preview over `file`, phone-sized, until it has answered: its pages drawn at the view's
// width, or its message shown.
void preview(const QString& file) {
    PDFPreviewViewController screen;
    screen.setTexts(AppDependencies::standard().texts);
    screen.pdfUrl = file.toStdString();
    screen.resize(390, 844);
    QSignalSpy checked(&screen, &PDFPreviewViewController::pagesChecked);
    screen.loadViewIfNeeded();
    screen.show();
    if (!screen.pagesShown && !checked.wait(60000)) return;
    if (const auto* pages = qobject_cast<const PDFPageView*>(screen.pageView)) {
        const int width = pages->pdfView->viewport()->width();
        for (int page = 0; page < pages->document->pageCount(); ++page) {
            const QSizeF points = pages->document->pagePointSize(page);
            benchmark::DoNotOptimize(pages->document->render(
                page, QSize(width, int(width * points.height() / points.width()))));
        }
    }
}

struct Files {
    QTemporaryDir folder;
    QString sample = folder.filePath("sample.pdf");
    QString crafted = folder.filePath("crafted.pdf");
};

bool write(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

void BM_PreviewAgainstTheSampleReport(benchmark::State& state, const CraftedPdf::Bomb* crafted) {
    prepareApplication();
    static const std::string sample =
        ReportPage::composed(AppDependencies::standard().texts).toStdString();
    Files files;
    if (!write(files.sample, sample) || !write(files.crafted, crafted->make())) {
        state.SkipWithError("the files could not be written");
        return;
    }
    PeakMemory::reset();
    const long long before = PeakMemory::residentKilobytes();
    preview(files.crafted);
    state.counters["peak_MB"] = double(PeakMemory::peakKilobytes() - before) / 1024;
    compareWithFloor(
        state, [&] { preview(files.crafted); }, [&] { preview(files.sample); });
}

// Every crafted file, refused or shown at the bounds, and the sample report against itself.
const bool registered = [] {
    static const CraftedPdf::Bomb itself{
        "TheSampleReport",
        [] { return ReportPage::composed(AppDependencies::standard().texts).toStdString(); }, ""};
    const auto add = [](const CraftedPdf::Bomb& file) {
        benchmark::RegisterBenchmark((std::string("BM_Preview/") + file.rule).c_str(),
                                     BM_PreviewAgainstTheSampleReport, &file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    };
    add(itself);
    for (const CraftedPdf::Bomb& file : CraftedPdf::atTheBounds())
        add(file);
    for (const CraftedPdf::Bomb& file : CraftedPdf::renderBombs())
        add(file);
    return true;
}();

}  // namespace
