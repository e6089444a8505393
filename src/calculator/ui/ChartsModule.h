#pragma once

#include <memory>

#include "platform/TextLookup.h"
#include "session/SelecctedCountryProtocol.h"

class ChartAreaView;
class TornadoAreaView;
class QWidget;

// What the charts module, libvelmora_charts.so, offers the app: the calculator screen's
// charts (ChartMainView) and the sensitivity panel's tornado chart (TornadoChartView), the
// only users of Qt Charts, which links Qt OpenGL and Qt OpenGLWidgets: linked into the app,
// they would be mapped and relocated before its first frame. The calculator screen loads the
// module with ModuleLibrary::load<ChartsModule>() when it builds its chart area; the module's
// object (ChartViews) implements it. The tests link the module directly.
//
// Main thread only.
class ChartsModule {
public:
    static constexpr const char* moduleFile = "libvelmora_charts.so";
    static constexpr const char* entryPoint = "velmora_charts_module";

    // The chart area under `parent`: `country` gives the currency of the value-axis labels,
    // `texts` the texts, the system's locale the number format.
    virtual ChartAreaView* makeChartArea(std::shared_ptr<const SelecctedCountryProtocol> country,
                                         const TextLookup& texts, QWidget* parent) = 0;
    // The tornado chart under `parent`, hidden until it has bars.
    virtual TornadoAreaView* makeTornadoView(QWidget* parent) = 0;

protected:
    ~ChartsModule() = default;
};
