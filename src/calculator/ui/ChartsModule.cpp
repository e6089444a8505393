#include "calculator/ui/ChartsModule.h"

#include "calculator/ui/ChartAreaView.h"
#include "calculator/ui/TornadoAreaView.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"

namespace {

ChartsModule::Factory provided = nullptr;
ChartsModule::TornadoFactory providedTornado = nullptr;

}  // namespace

void ChartsModule::provide(Factory factory) {
    provided = factory;
}

void ChartsModule::provideTornado(TornadoFactory factory) {
    providedTornado = factory;
}

bool ChartsModule::load() {
    return ModuleLibrary::loadProviding(VELMORA_CHARTS_MODULE, [] { return provided != nullptr; });
}

ChartAreaView* ChartsModule::makeView(std::shared_ptr<const SelecctedCountryProtocol> country,
                                      LocalizationSystem& localization, QWidget* parent) {
    if (load()) return provided(std::move(country), localization, parent);
    Log::write("ChartsModule: the calculator screen shows no charts");
    return new ChartAreaView(parent);
}

TornadoAreaView* ChartsModule::makeTornadoView(QWidget* parent) {
    if (load() && providedTornado) return providedTornado(parent);
    return new TornadoAreaView(parent);
}

QString ChartsModule::location() {
    return QString::fromStdString((ModuleLibrary::folder() / VELMORA_CHARTS_MODULE).string());
}
