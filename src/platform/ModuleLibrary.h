#pragma once

#include <filesystem>
#include <string>

// The app's optional parts that pull in large libraries (Qt WebEngine, libcurl and its
// TLS stack, qpdf, Qt Pdf, Qt Charts) are built as modules that the app loads on first use,
// so that none of those libraries is loaded or relocated before the first frame.
//
// A module is loaded only from the app's own module folder, a path fixed by the build
// relative to the executable's folder (build/lib/velmora beside build/src, /usr/lib/velmora
// beside /usr/bin); never from a path a user or the environment gives. A module links no
// part of the app: the executable exports its symbols, which serve it, so the module shares
// the app's process-wide instances. As it loads, a module hands its entry points to the
// class that fronts it (its `provide`); a program that links a module directly (the tests,
// the command-line tool) has them from the start.
//
// Any thread; loads are serialised.
class ModuleLibrary final {
public:
    // Loads `fileName` from folder() unless it was loaded before; false, logged, when it
    // cannot be loaded. Each file is tried once: later calls give the first outcome.
    static bool load(const std::string& fileName);

    // Loads `fileName` unless `provided()` says its entry points are here already; false,
    // logged, when it cannot be loaded or, loaded, has provided nothing.
    static bool loadProviding(const std::string& fileName, bool (*provided)());

    // The module folder of the running program; empty when the program's own file is unknown.
    static std::filesystem::path folder();
};
