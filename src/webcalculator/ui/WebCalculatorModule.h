#pragma once

#include <functional>
#include <memory>

#include "webcalculator/TRXCalculatorViewModel.h"

class BaseViewController;

// What the web calculator module, libvelmora_webcalculator.so, offers the app: the web
// calculator screen (TRXCalculatorViewController), the only user of Qt WebEngine, which
// would otherwise double the app's start-up and memory before the first frame. The app
// loads it with ModuleLibrary::load<WebCalculatorModule>() when the screen is first asked
// for; the module's object (WebCalculatorScreens) implements it.
//
// Main thread only.
class WebCalculatorModule {
public:
    static constexpr const char* moduleFile = "libvelmora_webcalculator.so";
    static constexpr const char* entryPoint = "velmora_web_calculator_module";

    // A new web calculator screen over `viewModel` (none: the screen loads nothing); its
    // back and profile buttons call `back` and `profile`.
    virtual BaseViewController* makeScreen(std::unique_ptr<TRXCalculatorViewModel> viewModel,
                                           std::function<void()> back,
                                           std::function<void()> profile) = 0;

protected:
    ~WebCalculatorModule() = default;
};
