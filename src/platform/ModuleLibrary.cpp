#include "platform/ModuleLibrary.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/Log.h"

bool ModuleLibrary::load(const std::string& fileName) {
    static std::mutex mutex;
    static std::map<std::string, bool> outcomes;
    const std::lock_guard lock(mutex);
    if (const auto known = outcomes.find(fileName); known != outcomes.end()) return known->second;
    const auto moduleFolder = folder();
    if (moduleFolder.empty()) {
        // Never a path relative to the working folder.
        Log::write("ModuleLibrary: the program's own folder is unknown; " + fileName +
                   " is not loaded");
        outcomes.emplace(fileName, false);
        return false;
    }
    const auto path = moduleFolder / fileName;
    // Never unloaded: what a module makes (screens, connections) lives as long as the app.
    // Every symbol is bound now, so that a module missing one of the app's fails here,
    // logged, rather than at some later call.
    const bool loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
    if (!loaded) Log::write("ModuleLibrary: cannot load " + path.string() + ": " + dlerror());
    outcomes.emplace(fileName, loaded);
    return loaded;
}

bool ModuleLibrary::loadProviding(const std::string& fileName, bool (*provided)()) {
    if (provided()) return true;
    if (!load(fileName)) return false;
    if (!provided()) Log::write("ModuleLibrary: " + fileName + " provides nothing");
    return provided();
}

std::filesystem::path ModuleLibrary::folder() {
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || !program.is_absolute()) return {};
    return program.parent_path() / ".." / VELMORA_MODULE_DIR;
}
