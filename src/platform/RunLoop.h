#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Drives the main queue without a UI toolkit, for tests and command-line tools.
// Constructing one binds MainQueue to it and makes the constructing thread the
// main thread; destroying it unbinds. Posted work runs only inside runUntil.
class RunLoop final {
public:
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs posted work until `done` holds or `timeout` passes; says whether it held. The
    // default is long enough that only a fault reaches it, even on a busy machine.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Runs whatever is posted already, and what that posts, until the queue is empty.
    void drain();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
    };
    bool runOne(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<State> state;
};
