#include "XvfbDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

pid_t server = 0;

void endServer() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = 0;
}

// Xvfb on a free display number, which it writes to `numberPipe` once it accepts clients.
std::string startServer() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return {};
    const std::string fd = std::to_string(numberPipe[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, numberPipe[0]);
    // Its complaints about missing fonts and keymaps say nothing about the measurement.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&server, "Xvfb", &actions, nullptr,
                                      const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (started && read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(numberPipe[0]);
    if (!started) server = 0;
    if (number.empty()) {
        endServer();
        return {};
    }
    std::atexit(endServer);
    return ":" + number;
}

}  // namespace

const std::string& XvfbDisplay::name() {
    static const std::string display = [] {
        const char* given = std::getenv("DISPLAY");
        return given && *given ? std::string(given) : privateName();
    }();
    return display;
}

const std::string& XvfbDisplay::privateName() {
    static const std::string display = [] {
        std::string started = startServer();
        if (started.empty()) std::fprintf(stderr, "no X display: Xvfb could not be started\n");
        return started;
    }();
    return display;
}
