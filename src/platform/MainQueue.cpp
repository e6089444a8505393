#include "platform/MainQueue.h"

#include <mutex>
#include <thread>

#include "platform/Log.h"

namespace {

std::mutex mutex;
MainQueue::Poster poster;
std::thread::id mainThread;

}  // namespace

void MainQueue::post(Task task) {
    // Posted under the lock, so that unbind() cannot return while a post to the old
    // driver is under way. Drivers only queue the task, so this cannot deadlock.
    std::unique_lock lock(mutex);
    if (!poster) {
        lock.unlock();
        Log::write("MainQueue: no driver bound, task dropped");
        return;
    }
    poster(std::move(task));
}

bool MainQueue::isMainThread() {
    std::lock_guard lock(mutex);
    return poster && std::this_thread::get_id() == mainThread;
}

void MainQueue::bind(Poster newPoster) {
    std::lock_guard lock(mutex);
    poster = std::move(newPoster);
    mainThread = std::this_thread::get_id();
}

void MainQueue::unbind() {
    std::lock_guard lock(mutex);
    poster = nullptr;
    mainThread = {};
}
