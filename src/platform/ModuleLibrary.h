#pragma once

#include <filesystem>
#include <string>

// The one way to load the app's optional parts that pull in large libraries (the HTTP
// engine's libcurl and TLS stack, Qt Pdf, Qt Charts, libxlsxwriter), so that none of those
// libraries is loaded or relocated before the first frame. The module folder also holds the
// web calculator's page program, found by `location`.
//
// A module offers one object, which implements the interface the app knows it by, through
// one entry point: an extern "C" function taking nothing and returning a pointer to that
// object, which lives as long as the process. The interface names the module's file and
// its entry point (`Interface::moduleFile`, `Interface::entryPoint`). Nothing registers
// itself as a module loads: the app has its object from that function alone.
//
// A module is loaded only from the app's own module folder, a path fixed by the build
// relative to the executable's folder (build/lib/velmora beside build/src, /usr/lib/velmora
// beside /usr/bin); never from a path a user or the environment gives. A module links no
// part of the app: the executable exports its symbols, which serve it, so the module shares
// the app's process-wide instances. A program that links a module directly (the tests, the
// command-line tool) has the entry point from the start and loads nothing.
//
// Any thread; loads are serialised.
class ModuleLibrary final {
public:
    // The module's object; nothing, logged, when the module cannot be loaded or has no
    // such entry point. Each module is tried once: later calls give the first outcome.
    template <class Interface>
    static Interface* load() {
        using Entry = Interface* (*)();
        const auto entry =
            reinterpret_cast<Entry>(entryPoint(Interface::moduleFile, Interface::entryPoint));
        return entry ? entry() : nullptr;
    }

    // Where the running program looks for `fileName`; relative (never loaded) when the
    // program's own file is unknown.
    static std::filesystem::path location(const std::string& fileName);

private:
    static void* entryPoint(const std::string& fileName, const std::string& name);
};
