#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

// sign-in, countries, select-country, download and sign-out, each through the view
// model its screen uses. Runs on the main thread, driving `loop` while it waits.
class SessionCommands final {
public:
    SessionCommands(RunLoop& loop, AppDependencies dependencies)
        : loop(loop), dependencies(std::move(dependencies)) {}

    int signIn(const std::vector<std::string>& words);
    int countries();
    int selectCountry(const std::vector<std::string>& words);
    int download();
    int signOut();

private:
    RunLoop& loop;
    const AppDependencies dependencies;
};
