#include <QTest>

#include "UiTestSupport.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "webcalculator/ui/WebCalculatorModule.h"

// The app where its web calculator module cannot be loaded: this program does not link it
// and does not export the app's symbols it needs, so its load from the build's module
// folder fails, logged, once.

class ModuleFallbackTest final : public QObject {
    Q_OBJECT

private slots:
    void theWebCalculatorIsNotLoadedHereAndIsTriedOnce();
};

void ModuleFallbackTest::theWebCalculatorIsNotLoadedHereAndIsTriedOnce() {
    const Log::Capture log;
    QVERIFY(!ModuleLibrary::load<WebCalculatorModule>());
    QVERIFY(log.contains("ModuleLibrary: cannot load " +
                         ModuleLibrary::location(WebCalculatorModule::moduleFile).string()));
    const Log::Capture again;
    QVERIFY(!ModuleLibrary::load<WebCalculatorModule>());
    QVERIFY(!again.contains("ModuleLibrary"));
}

VELMORA_UI_TEST_MAIN(ModuleFallbackTest)
#include "ModuleFallbackTest.moc"
