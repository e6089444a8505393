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
    return load() ? provided.load()(settings) : nullptr;
}

std::string TransportModule::location() {
    return (ModuleLibrary::folder() / VELMORA_TRANSPORT_MODULE).string();
}
