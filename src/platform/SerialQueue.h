#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// An operation queue that runs one operation at a time, in submission order, on
// a thread of its own. Operations run on that thread; anything they report back
// to screens must hop to the main queue. Destroying the queue finishes what was
// submitted first.
class SerialQueue final {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void addOperation(std::function<void()> operation);
    // Blocks until every operation submitted so far has finished.
    void waitUntilAllOperationsAreFinished();
    // How many operations were ever submitted; a change between two reads means that
    // work was added in between.
    std::size_t submittedCount();
    bool isCurrent() const { return std::this_thread::get_id() == worker.get_id(); }
    const std::string& name() const { return label; }

private:
    void run();

    std::string label;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> operations;
    bool running = false;
    std::size_t submitted = 0;
    bool stopping = false;
    std::thread worker;
};
