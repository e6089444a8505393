/*
 * Runs a command as a child process whose environment swaps in the given VELMORA_HOME, with its
 * standard output sent into a pipe. The parent reads that pipe one line at a time and keeps any
 * partial line in a buffer between reads. Both kill and finished reap the child and clear pid, so
 * the destructor's kill does nothing after either one.
 */
#include "CrashWriterProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "TestSupport.h"

extern char** environ;

CrashWriterProcess::CrashWriterProcess(const std::filesystem::path& home,
                                       const std::vector<std::string>& command) {
    int pipe[2];
    // If the pipe cannot be made, pid and output stay -1 and started() reports false.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    std::vector<std::string> words = command;
    const std::vector<char*> argv = TestSupport::spawnList(words);
    // The given home goes first and any inherited VELMORA_HOME is dropped, so the child sees
    // exactly one.
    std::vector<std::string> variables = {"VELMORA_HOME=" + home.string()};
    for (char** variable = environ; *variable; ++variable) {
        if (std::string(*variable).rfind("VELMORA_HOME=", 0) != 0)
            variables.emplace_back(*variable);
    }
    const std::vector<char*> envp = TestSupport::spawnList(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes a copy of the write end that does not carry O_CLOEXEC,
    // while both original pipe ends close on exec.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid = child;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    output = pipe[0];
}

CrashWriterProcess::~CrashWriterProcess() {
    kill();
    if (output >= 0) ::close(output);
}

std::vector<std::string> CrashWriterProcess::writer(const std::string& kind, long from,
                                                    long rounds) {
    return {VELMORA_CRASH_WRITER, kind, std::to_string(from), std::to_string(rounds)};
}

std::optional<std::string> CrashWriterProcess::line() {
    // The one-minute deadline covers each call as a whole, across every read needed for one line.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (true) {
        if (const auto end = buffered.find('\n'); end != std::string::npos) {
            std::string next = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return next;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{output, POLLIN, 0};
        // On a timeout or a poll failure, nothing is returned and any partial line stays in
        // buffered.
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t got = ::read(output, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        buffered.append(chunk, static_cast<size_t>(got));
    }
}

std::vector<std::string> CrashWriterProcess::rest() {
    std::vector<std::string> lines;
    while (auto next = line())
        lines.push_back(*next);
    return lines;
}

void CrashWriterProcess::kill() {
    // A pid of zero or less means the child never started or was already reaped.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

bool CrashWriterProcess::finished() {
    int status = 0;
    // A child ended by a signal, or one that exits with a nonzero status, counts as not finished.
    const bool ok = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    pid = -1;
    return ok;
}
