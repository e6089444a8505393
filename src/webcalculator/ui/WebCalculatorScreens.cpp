#include "webcalculator/ui/WebCalculatorScreens.h"

#include "webcalculator/WebEngineRendering.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"

WebCalculatorScreens::WebCalculatorScreens() {
    WebEngineRendering::useSoftware();
}

BaseViewController* WebCalculatorScreens::makeScreen(
    std::unique_ptr<TRXCalculatorViewModel> viewModel, std::function<void()> back,
    std::function<void()> profile) {
    auto* screen = new TRXCalculatorViewController;
    screen->viewModel = std::move(viewModel);
    screen->didPressBack = std::move(back);
    screen->didPressProfile = std::move(profile);
    return screen;
}

extern "C" WebCalculatorModule* velmora_web_calculator_module() {
    static WebCalculatorScreens screens;
    return &screens;
}
