#include "shell/ui/WebCalculatorModule.h"

#include <QCoreApplication>
#include <QLibrary>

#include "platform/Log.h"

namespace {

WebCalculatorModule::Factory provided = nullptr;

}  // namespace

void WebCalculatorModule::provide(Factory factory) {
    provided = factory;
}

bool WebCalculatorModule::load() {
    if (provided) return true;
    static bool tried = false;
    if (tried) return false;
    tried = true;
    // Never unloaded: the screens it makes live in the app's widget tree.
    QLibrary library(location());
    if (!library.load()) {
        Log::write("WebCalculatorModule: cannot load " + library.errorString().toStdString());
        return false;
    }
    if (!provided)
        Log::write("WebCalculatorModule: " + location().toStdString() + " provides no screen");
    return provided != nullptr;
}

BaseViewController* WebCalculatorModule::makeScreen(
    std::unique_ptr<TRXCalculatorViewModel> viewModel) {
    return load() ? provided(std::move(viewModel)) : nullptr;
}

QString WebCalculatorModule::location() {
    return QCoreApplication::applicationDirPath() + "/" VELMORA_WEB_CALCULATOR_MODULE;
}
