#pragma once

#include "calculator/ui/ChartsModule.h"

// The charts module's one object, handed to the app by the module's entry point
// (ChartsModule::entryPoint).
class ChartViews final : public ChartsModule {
public:
    ChartAreaView* makeChartArea(std::shared_ptr<const SelecctedCountryProtocol> country,
                                 const TextLookup& texts, QWidget* parent) override;
    TornadoAreaView* makeTornadoView(QWidget* parent) override;
};
