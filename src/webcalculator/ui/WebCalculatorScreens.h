#pragma once

#include "webcalculator/ui/WebCalculatorModule.h"

// The web calculator module's one object, handed to the app by the module's entry point
// (WebCalculatorModule::entryPoint). Made as the module is first asked for, before any
// screen starts the engine: it has the engine composite in software (WebEngineRendering).
class WebCalculatorScreens final : public WebCalculatorModule {
public:
    WebCalculatorScreens();
    BaseViewController* makeScreen(std::unique_ptr<TRXCalculatorViewModel> viewModel,
                                   std::function<void()> back,
                                   std::function<void()> profile) override;
};
