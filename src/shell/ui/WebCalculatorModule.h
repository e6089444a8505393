#pragma once

#include <QString>
#include <memory>

#include "shell/TRXCalculatorViewModel.h"

class BaseViewController;

// The web calculator screen (TRXCalculatorViewController) lives in a module of its own,
// libvelmora_webcalculator.so, because it alone needs Qt WebEngine, which would otherwise
// double the app's start-up and memory before the first frame. The module is loaded when
// the screen is first asked for, only from the app's own library folder (its place beside
// the executable is fixed by the build); as it loads it provides its factory here. A program
// that links the module directly (its tests) has the factory from the start.
//
// Main thread only.
class WebCalculatorModule final {
public:
    using Factory = BaseViewController* (*)(std::unique_ptr<TRXCalculatorViewModel> viewModel);

    // Called by the module as it is loaded.
    static void provide(Factory factory);

    // Loads the module unless its factory is here already; false, logged, when it cannot
    // be loaded or provides nothing. A failed load is not retried.
    static bool load();

    // A new web calculator screen over `viewModel` (none: the screen loads nothing), or
    // nothing when the module cannot be loaded.
    static BaseViewController* makeScreen(std::unique_ptr<TRXCalculatorViewModel> viewModel);

    // The module's file: the library folder next to the executable's folder.
    static QString location();
};
