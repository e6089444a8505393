#include "shell/ui/WebCalculatorModule.h"

#include "platform/ModuleLibrary.h"

namespace {

WebCalculatorModule::Factory provided = nullptr;

}  // namespace

void WebCalculatorModule::provide(Factory factory) {
    provided = factory;
}

bool WebCalculatorModule::load() {
    return ModuleLibrary::loadProviding(VELMORA_WEB_CALCULATOR_MODULE,
                                        [] { return provided != nullptr; });
}

BaseViewController* WebCalculatorModule::makeScreen(
    std::unique_ptr<TRXCalculatorViewModel> viewModel) {
    return load() ? provided(std::move(viewModel)) : nullptr;
}

QString WebCalculatorModule::location() {
    return QString::fromStdString(
        (ModuleLibrary::folder() / VELMORA_WEB_CALCULATOR_MODULE).string());
}
