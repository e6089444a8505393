#include "platform/SerialQueue.h"

SerialQueue::SerialQueue(std::string name) : label(std::move(name)), worker([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

void SerialQueue::addOperation(std::function<void()> operation) {
    {
        std::lock_guard lock(mutex);
        operations.push_back(std::move(operation));
        ++submitted;
    }
    changed.notify_all();
}

void SerialQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return operations.empty() && !running; });
}

std::size_t SerialQueue::submittedCount() {
    std::lock_guard lock(mutex);
    return submitted;
}

void SerialQueue::run() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return stopping || !operations.empty(); });
        if (operations.empty()) return;  // stopping, and everything has run
        auto operation = std::move(operations.front());
        operations.pop_front();
        running = true;
        lock.unlock();
        operation();
        lock.lock();
        running = false;
        changed.notify_all();
    }
}
