#include "platform/TransportModule.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/HttpEngine.h"
#include "platform/ModuleLibrary.h"

namespace {

// Set before main by a module linked directly, or by a load on any thread.
std::atomic<TransportModule::Factory> provided = nullptr;

std::mutex holdMutex;
std::condition_variable released;
bool held = false;

std::mutex makingMutex;
std::condition_variable made;
int beingMade = 0;

// Counts an engine as being made for its scope, however that scope ends.
struct Making {
    Making() {
        const std::lock_guard lock(makingMutex);
        ++beingMade;
    }
    ~Making() {
        {
            const std::lock_guard lock(makingMutex);
            --beingMade;
        }
        made.notify_all();
    }
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;
};

}  // namespace

void TransportModule::holdLoads() {
    const std::lock_guard lock(holdMutex);
    held = true;
}

void TransportModule::releaseLoads() {
    {
        const std::lock_guard lock(holdMutex);
        held = false;
    }
    released.notify_all();
}

void TransportModule::provide(Factory factory) {
    provided = factory;
}

bool TransportModule::load() {
    if (provided) return true;
    {
        std::unique_lock lock(holdMutex);
        released.wait(lock, [] { return !held; });
    }
    return ModuleLibrary::loadProviding(VELMORA_TRANSPORT_MODULE,
                                        [] { return provided.load() != nullptr; });
}

std::unique_ptr<HttpEngine> TransportModule::makeEngine(const HttpEngineSettings& settings) {
    const Making making;
    return load() ? provided.load()(settings) : nullptr;
}

void TransportModule::waitForEnginesBeingMade() {
    std::unique_lock lock(makingMutex);
    made.wait(lock, [] { return beingMade == 0; });
}

std::string TransportModule::location() {
    return (ModuleLibrary::folder() / VELMORA_TRANSPORT_MODULE).string();
}
