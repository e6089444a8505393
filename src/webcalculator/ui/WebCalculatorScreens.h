#pragma once

#include "webcalculator/ui/WebCalculatorModule.h"

// The web calculator module's one object, handed to the app by the module's entry point
// (WebCalculatorModule::entryPoint).
class WebCalculatorScreens final : public WebCalculatorModule {
public:
    BaseViewController* makeScreen(std::unique_ptr<TRXCalculatorViewModel> viewModel,
                                   std::function<void()> back,
                                   std::function<void()> profile) override;
};
