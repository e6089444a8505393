#pragma once

#include "CommandLine.h"
#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

// edit-prices current|future: the price form of a scenario as its screen fills it (the
// stored form, else the catalogue defaults), edits applied and stored as its save
// button stores them, or the stored form removed. Runs on the main thread, driving
// `loop` while the defaults are looked up.
class EditPriceCommands final {
public:
    EditPriceCommands(RunLoop& loop, AppDependencies dependencies)
        : loop(loop), dependencies(std::move(dependencies)) {}

    int run(const CommandLine& line);

private:
    RunLoop& loop;
    const AppDependencies dependencies;
};
