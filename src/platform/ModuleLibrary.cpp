#include "platform/ModuleLibrary.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/Log.h"

namespace {

// The module folder of the running program; empty when the program's own file is unknown.
std::filesystem::path folder() {
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || !program.is_absolute()) return {};
    return program.parent_path() / ".." / VELMORA_MODULE_DIR;
}

void* open(const std::string& fileName) {
    const auto moduleFolder = folder();
    if (moduleFolder.empty()) {
        // Never a path relative to the working folder.
        Log::write("ModuleLibrary: the program's own folder is unknown; " + fileName +
                   " is not loaded");
        return nullptr;
    }
    const auto path = moduleFolder / fileName;
    // Never unloaded: what a module makes (screens, connections) lives as long as the app.
    // Every symbol is bound now, so that a module missing one of the app's fails here,
    // logged, rather than at some later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) Log::write("ModuleLibrary: cannot load " + path.string() + ": " + dlerror());
    return module;
}

}  // namespace

void* ModuleLibrary::entryPoint(const std::string& fileName, const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, void*> entries;
    const std::lock_guard lock(mutex);
    if (const auto known = entries.find(fileName); known != entries.end()) return known->second;
    // Linked directly, the module's entry point is the program's own.
    void* entry = dlsym(RTLD_DEFAULT, name.c_str());
    if (!entry) {
        if (void* module = open(fileName)) {
            entry = dlsym(module, name.c_str());
            if (!entry) Log::write("ModuleLibrary: " + fileName + " has no entry point " + name);
        }
    }
    entries.emplace(fileName, entry);
    return entry;
}

std::filesystem::path ModuleLibrary::location(const std::string& fileName) {
    return folder() / fileName;
}
