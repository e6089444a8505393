#pragma once

#include <QString>
#include <memory>

#include "session/LocalizationSystem.h"
#include "session/SelecctedCountryProtocol.h"

class ChartAreaView;
class TornadoAreaView;
class QWidget;

// The calculator screen's charts (ChartMainView, TornadoChartView) live in a module of their own,
// libvelmora_charts.so, because Qt Charts and the OpenGL libraries it pulls in would
// otherwise be loaded and relocated before the app's first frame. The module is loaded
// when the calculator screen is first loaded, only from the app's own module folder
// (ModuleLibrary); as it loads it provides its factory here. A program that links the
// module directly (the screen tests, the benchmarks) has the factory from the start.
//
// Main thread only.
class ChartsModule final {
public:
    using Factory = ChartAreaView* (*)(std::shared_ptr<const SelecctedCountryProtocol> country,
                                       LocalizationSystem& localization, QWidget* parent);

    using TornadoFactory = TornadoAreaView* (*)(QWidget* parent);

    // Called by the module as it is loaded.
    static void provide(Factory factory);
    static void provideTornado(TornadoFactory factory);

    // Loads the module unless its factory is here already; false, logged, when it cannot
    // be loaded or provides nothing. A failed load is not retried.
    static bool load();

    // The chart area of a calculator screen: the module's charts, or, when the module
    // cannot be loaded, an empty area (logged once by load).
    static ChartAreaView* makeView(std::shared_ptr<const SelecctedCountryProtocol> country,
                                   LocalizationSystem& localization, QWidget* parent);

    // The sensitivity panel's tornado chart, or an empty area when the module cannot be
    // loaded.
    static TornadoAreaView* makeTornadoView(QWidget* parent);

    // The module's file, in the module folder beside the executable's folder.
    static QString location();
};
