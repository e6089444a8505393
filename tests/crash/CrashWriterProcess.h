#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A child process run with VELMORA_HOME set to a given home, its standard output read
// line by line: the crash writer, alone or under a tracer. Killed (SIGKILL) when dropped.
class CrashWriterProcess final {
public:
    // Runs `command` (its first word looked up on PATH) with `home` as VELMORA_HOME.
    CrashWriterProcess(const std::filesystem::path& home, const std::vector<std::string>& command);
    ~CrashWriterProcess();
    CrashWriterProcess(const CrashWriterProcess&) = delete;
    CrashWriterProcess& operator=(const CrashWriterProcess&) = delete;

    // The crash writer's command line: "<writer> <kind> <from> <rounds>".
    static std::vector<std::string> writer(const std::string& kind, long from, long rounds);

    // The next line it printed; nothing once it has ended or after a minute.
    std::optional<std::string> line();
    // Every line still to read, up to its end (after kill or exit).
    std::vector<std::string> rest();
    // SIGKILL, and waits for it: whatever it was doing stops there.
    void kill();
    // Waits for a clean end; whether it exited with 0.
    bool finished();
    bool started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int output = -1;
    std::string buffered;
};
