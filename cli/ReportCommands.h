#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

// reports list [SEARCH] and reports sync, through the history screen's logic.
// Runs on the main thread, driving `loop` while it waits.
class ReportCommands final {
public:
    ReportCommands(RunLoop& loop, AppDependencies dependencies)
        : loop(loop), dependencies(std::move(dependencies)) {}

    int run(const std::vector<std::string>& words);

private:
    int list(const std::vector<std::string>& words);
    int sync();

    RunLoop& loop;
    const AppDependencies dependencies;
};
