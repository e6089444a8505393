#include "platform/Configuration.h"

#include <cstdlib>

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

std::string Configuration::serviceHost() {
    return setting("VELMORA_SERVICE_HOST", VELMORA_DEFAULT_SERVICE_HOST);
}

std::string Configuration::probeUrl() {
    return setting("VELMORA_PROBE_URL", VELMORA_DEFAULT_PROBE_URL);
}

std::string Configuration::caBundle() {
    return setting("VELMORA_CA_BUNDLE", VELMORA_DEFAULT_CA_BUNDLE);
}

std::string Configuration::serviceCredential() {
    return setting("VELMORA_SERVICE_CREDENTIAL", VELMORA_DEFAULT_SERVICE_CREDENTIAL);
}

std::string Configuration::resourcesDirectory() {
    return setting("VELMORA_RESOURCES_DIR", VELMORA_DEFAULT_RESOURCES_DIR);
}

std::string Configuration::version() {
    return VELMORA_VERSION;
}
