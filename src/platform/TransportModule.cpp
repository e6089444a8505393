#include "platform/TransportModule.h"

#include <atomic>

#include "platform/HttpEngine.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"

namespace {

// Set before main by a module linked directly, or by a load on any thread.
std::atomic<TransportModule::Factory> provided = nullptr;

}  // namespace

void TransportModule::provide(Factory factory) {
    provided = factory;
}

bool TransportModule::load() {
    if (provided) return true;
    if (!ModuleLibrary::load(VELMORA_TRANSPORT_MODULE)) return false;
    if (!provided) Log::write("TransportModule: " VELMORA_TRANSPORT_MODULE " provides no engine");
    return provided != nullptr;
}

std::unique_ptr<HttpEngine> TransportModule::makeEngine(const HttpEngineSettings& settings) {
    return load() ? provided.load()(settings) : nullptr;
}

std::string TransportModule::location() {
    return (ModuleLibrary::folder() / VELMORA_TRANSPORT_MODULE).string();
}
