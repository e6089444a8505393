#include "platform/Configuration.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// A positive whole number of milliseconds from the environment, else the fallback.
std::chrono::milliseconds duration(const char* name, std::chrono::milliseconds fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    const long long number = std::strtoll(value, &end, 10);
    if (*end != '\0' || number <= 0) return fallback;
    return std::chrono::milliseconds(number);
}

// <prefix>/share/velmora for a program in <prefix>/bin, when that folder holds the English
// string table; empty otherwise (a program run from the build tree).
std::string installedResources() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    const std::filesystem::path folder = program.parent_path().parent_path() / "share" / "velmora";
    if (!std::filesystem::is_regular_file(folder / "en.lproj" / "Localizable.strings", failed))
        return {};
    return folder.string();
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
    const char* value = std::getenv("VELMORA_RESOURCES_DIR");
    if (value && *value) return value;
    // The program does not move while it runs.
    static const std::string installed = installedResources();
    return installed.empty() ? VELMORA_DEFAULT_RESOURCES_DIR : installed;
}

std::string Configuration::version() {
    return VELMORA_VERSION;
}

std::chrono::milliseconds Configuration::connectTimeout() {
    return duration("VELMORA_CONNECT_TIMEOUT_MS", std::chrono::seconds(30));
}

std::chrono::milliseconds Configuration::stallTimeout() {
    return duration("VELMORA_STALL_TIMEOUT_MS", std::chrono::seconds(60));
}

std::chrono::milliseconds Configuration::probeTimeout() {
    return duration("VELMORA_PROBE_TIMEOUT_MS", std::chrono::seconds(10));
}

std::chrono::milliseconds Configuration::requestTimeout() {
    return duration("VELMORA_REQUEST_TIMEOUT_MS", std::chrono::seconds(120));
}
