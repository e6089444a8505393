#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "catalogue/CoreDataUtility.h"
#include "catalogue/SharedDB.h"
#include "platform/FileLocations.h"
#include "reports/PDFHistoryViewModel.h"
#include "reports/ReportDisplayInfo.h"
#include "reports/SavedReports.h"
#include "reports/VelmoraFileManager.h"
#include "shell/AppDependencies.h"

// The report paths that grow with the number of saved reports: listing the report
// folder, searching its file names and reading every row back from its name, and
// fetching one user's unsent records out of every stored report.

namespace {

constexpr int reportCount = 10000;
constexpr int userCount = 50;

std::string address(int user) {
    return "user" + std::to_string(user) + "@hospital.example";
}

// Empty report files named as saves over a year by `userCount` users would name them;
// every tenth description holds "review".
const std::vector<std::filesystem::path>& reportFolder() {
    static const std::vector<std::filesystem::path> listed = [] {
        const auto start = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
        for (int report = 0; report < reportCount; ++report) {
            const auto saved = start + std::chrono::minutes(97 * report);
            const std::string description =
                report % 10 == 0 ? "Q" + std::to_string(report % 4 + 1) + " review" : "Ward budget";
            const auto location = VelmoraFileManager::reportFileURL(
                "Dr. Report " + std::to_string(report), description,
                VelmoraFileManager::userTag(address(report % userCount)), saved);
            std::ofstream(location.value());
        }
        return VelmoraFileManager::savedReportURLs();
    }();
    return listed;
}

void ListReportFolder(benchmark::State& state) {
    reportFolder();
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto urls = VelmoraFileManager::savedReportURLs();
        listed = urls.size();
        benchmark::DoNotOptimize(urls.data());
    }
    state.counters["files"] = static_cast<double>(listed);
}
BENCHMARK(ListReportFolder)->Unit(benchmark::kMillisecond);

void SearchReportFolder(benchmark::State& state, const char* searched) {
    const PDFHistoryViewModel model{reportFolder(), searched};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto rows = model.filteredPDFs();
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["files"] = static_cast<double>(model.pdfs.size());
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(SearchReportFolder, review, "review")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchReportFolder, DOT_matches_all, "DOT")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchReportFolder, no_match, "nothing like this")->Unit(benchmark::kMicrosecond);

void ReadEveryRow(benchmark::State& state) {
    const auto& urls = reportFolder();
    for (auto _ : state) {
        for (const auto& url : urls)
            benchmark::DoNotOptimize(reportDisplayInfo(url));
    }
    state.counters["rows"] = static_cast<double>(urls.size());
}
BENCHMARK(ReadEveryRow)->Unit(benchmark::kMicrosecond);

// `reportCount` stored reports of `userCount` users, every other one already sent.
void storeReports() {
    static const bool stored = [] {
        AppDependencies::standardStore().updateQueue().addOperation([] {
            AppDependencies::standardStore().update(
                [](Context& context) {
                    for (int report = 0; report < reportCount; ++report) {
                        SyncPDF form;
                        form.user_email = address(report % userCount);
                        form.date_time = "05.12.2026";
                        form.pdf_name = "Report " + std::to_string(report);
                        form.pdf_id = form.pdf_name + ".pdf";
                        form.average_cpp = report;
                        User record = SavedReports::record(form, std::nullopt);
                        record.isSynced = report / userCount % 2 == 1;
                        context.insert(std::move(record));
                    }
                },
                [](bool) {});
        });
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
        return true;
    }();
    benchmark::DoNotOptimize(stored);
}

void FetchUnsentReportsOfOneUser(benchmark::State& state) {
    storeReports();
    std::size_t found = 0;
    for (auto _ : state) {
        std::promise<std::size_t> fetched;
        SavedReports(AppDependencies::standardStore(), UserDefaults::standard())
            .fetchReports(address(7), std::nullopt,
                          [&](std::vector<User> reports) { fetched.set_value(reports.size()); });
        found = fetched.get_future().get();
    }
    state.counters["stored"] = reportCount;
    state.counters["unsent"] = static_cast<double>(found);
}
BENCHMARK(FetchUnsentReportsOfOneUser)->Unit(benchmark::kMicrosecond);

}  // namespace
