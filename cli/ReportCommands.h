#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

// reports list [SEARCH] and reports sync, through the history screen's logic; report
// inputs FILE [--json], the inputs a saved report carries.
// Runs on the main thread, driving `loop` while it waits.
class ReportCommands final {
public:
    ReportCommands(RunLoop& loop, AppDependencies dependencies)
        : loop(loop), dependencies(std::move(dependencies)) {}

    int run(const std::vector<std::string>& words);
    // `words` is "inputs FILE": the inputs as readable lines, or as their JSON. A report
    // without inputs, or one that cannot be read, says so on standard error (exit 1).
    static int inputs(const std::vector<std::string>& words, bool json);

private:
    int list(const std::vector<std::string>& words);
    int sync();

    RunLoop& loop;
    const AppDependencies dependencies;
};
