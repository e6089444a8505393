#include "ReportCommands.h"

#include <iostream>

#include "reports/ReportHistory.h"

int ReportCommands::run(const std::vector<std::string>& words) {
    if (!words.empty() && words[0] == "list" && words.size() <= 2) {
        return list({words.begin() + 1, words.end()});
    }
    if (words.size() == 1 && words[0] == "sync") return sync();
    std::cerr << "usage: velmora-cli reports list [SEARCH] | reports sync\n";
    return 2;
}

int ReportCommands::list(const std::vector<std::string>& words) {
    auto history = ReportHistory::create(dependencies.service, dependencies.store,
                                         dependencies.defaults, dependencies.localization, {});
    history->appeared();
    if (!words.empty()) history->searchEnded(words[0]);
    for (std::size_t row = 0; row < history->numberOfRows(); ++row) {
        const auto info = history->row(row);
        std::cout << info.name << '\t' << info.description << '\t' << info.date << '\t'
                  << (info.location ? info.location->filename().string() : "") << '\n';
    }
    return 0;
}

int ReportCommands::sync() {
    ReportHistory::Display display;
    display.showToast = [](const std::string& text) { std::cout << text << '\n'; };
    auto history = ReportHistory::create(dependencies.service, dependencies.store,
                                         dependencies.defaults, dependencies.localization, display);
    history->appeared();  // as the screen has appeared before its sync button is pressed
    std::optional<ReportHistory::SyncSummary> summary;
    history->syncUnsentReports([&](ReportHistory::SyncSummary result) { summary = result; });
    if (!loop.runUntil([&] { return summary.has_value(); }, std::chrono::minutes(5))) {
        std::cerr << "no answer from the service\n";
        return 1;
    }
    if (!summary->fetched) {
        std::cerr << "the saved reports could not be read\n";
        return 1;
    }
    std::cerr << "unsent " << summary->found << ", sent " << summary->sent << ", accepted "
              << summary->marked << '\n';
    return summary->marked == summary->found ? 0 : 1;
}
