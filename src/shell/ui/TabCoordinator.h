#pragma once

#include <optional>

#include "calculation/CalculationTab.h"
#include "reports/ReportInputs.h"
#include "shell/ui/TabCoordinatorProtocol.h"

// The main flow after sign-in: the tab bar, and the profile and country screens pushed
// over it, until sign-out reports it finished. Create it with std::make_shared.
// Main thread only.
class TabCoordinator final : public TabCoordinatorProtocol {
public:
    using TabCoordinatorProtocol::TabCoordinatorProtocol;

    CoordinatorType type() const override { return CoordinatorType::tabFlow; }
    // Pushes the tab bar screen without animation and hides the navigation bar.
    void start() override;

    void showSelectCountry() override;
    void showProfile() override;
    // The calculator over the application's one store, defaults, notification centre,
    // report form, string table and country; from it the price form of a tab.
    void showCalculator() override;
    // The same with a saved report's inputs in both tabs, calculated.
    void openInCalculator(const ReportInputs& report);
    void showEditPrice(CalculationTab activeCalculationTab, bool canUserEditPrice);
    void showPDFPreview(const std::optional<std::filesystem::path>& location,
                        const std::string& date) override;
    // The web calculator in its page process; if the page goes without being asked, back to
    // the screen it was opened from, which says why.
    void showTRXCalculator() override;

private:
    void webCalculatorFailed(BaseViewController* screen);
    void pushCalculator(std::optional<ReportInputs> report);
    // A screen of the main flow: this coordinator is its coordinator and its tab coordinator.
    template <class Screen>
    Screen* makeTabScreen() {
        Screen* screen = makeScreen<Screen>();
        screen->tabBarCoordinator = weakSelf<TabCoordinatorProtocol>();
        return screen;
    }
};
