#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The diagnostic log: one sink for the whole process, standard error unless a
// sink is set; there each line has its control characters escaped (TerminalText).
// Callers write the system's fixed prefixes themselves ("Request: ", "Failed to fetch: ",
// ...). Thread-safe.
class Log final {
public:
    using Sink = std::function<void(std::string_view)>;

    static void write(std::string_view line);
    // Replaces the sink; an empty sink restores standard error.
    static void setSink(Sink sink);

    // Collects every line written while it lives, for tests.
    class Capture final {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<std::string> lines() const;
        bool contains(std::string_view fragment) const;

    private:
        struct Lines;
        std::shared_ptr<Lines> collected;
    };
};
