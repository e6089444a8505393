#include "platform/RunLoop.h"

#include "platform/MainQueue.h"

RunLoop::RunLoop() : state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = state;
    MainQueue::bind([weak](MainQueue::Task task) {
        auto target = weak.lock();
        if (!target) return;
        {
            std::lock_guard lock(target->mutex);
            target->tasks.push_back(std::move(task));
        }
        target->wake.notify_all();
    });
}

RunLoop::~RunLoop() {
    MainQueue::unbind();
}

bool RunLoop::runOne(std::unique_lock<std::mutex>& lock) {
    if (state->tasks.empty()) return false;
    auto task = std::move(state->tasks.front());
    state->tasks.pop_front();
    lock.unlock();
    task();
    // Dropped before relocking: what the task captured may post when it is destroyed.
    task = nullptr;
    lock.lock();
    return true;
}

bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(state->mutex);
    while (true) {
        lock.unlock();
        if (done()) return true;
        lock.lock();
        if (runOne(lock)) continue;
        // Nothing to run: wait for a post, re-checking now and then since `done`
        // may turn true by work on another thread.
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            return done();
        }
        state->wake.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                            std::chrono::milliseconds(5)));
    }
}

void RunLoop::drain() {
    std::unique_lock lock(state->mutex);
    while (runOne(lock)) {
    }
}
