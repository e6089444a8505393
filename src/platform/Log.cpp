#include "platform/Log.h"

#include <iostream>
#include <mutex>

#include "platform/TerminalText.h"

namespace {

std::mutex sinkMutex;
Log::Sink sink;

}  // namespace

void Log::write(std::string_view line) {
    std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(line);
    } else {
        // Lines quote outside texts (file names, replies): one line each, and nothing that
        // a terminal would act on.
        std::cerr << TerminalText::escaped(line) << '\n';
    }
}

void Log::setSink(Sink newSink) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(newSink);
}

struct Log::Capture::Lines {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

Log::Capture::Capture() : collected(std::make_shared<Lines>()) {
    setSink([lines = collected](std::string_view line) {
        std::lock_guard lock(lines->mutex);
        lines->lines.emplace_back(line);
    });
}

Log::Capture::~Capture() {
    setSink(nullptr);
}

std::vector<std::string> Log::Capture::lines() const {
    std::lock_guard lock(collected->mutex);
    return collected->lines;
}

bool Log::Capture::contains(std::string_view fragment) const {
    std::lock_guard lock(collected->mutex);
    for (const auto& line : collected->lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}
