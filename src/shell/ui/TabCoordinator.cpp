#include "shell/ui/TabCoordinator.h"

#include "platform/UserDefaults.h"
#include "session/ui/SelectCountryViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "shell/ui/TRXCalculatorViewController.h"

void TabCoordinator::start() {
    auto* screen = makeTabScreen<CustomTabBarViewController>();
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, false);
}

void TabCoordinator::showSelectCountry() {
    auto* screen = makeTabScreen<SelectCountryViewController>();
    // Back or Done: either way the profile is shown again.
    screen->didSendEventClosure = [weak = weakSelf<TabCoordinator>()](Event::SelectCountry) {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showProfile() {
    auto* screen = makeTabScreen<LogoutViewController>();
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showTRXCalculator() {
    auto* screen = makeTabScreen<TRXCalculatorViewController>();
    screen->viewModel = std::make_unique<TRXCalculatorViewModel>(UserDefaults::standard());
    navigationController->pushViewController(screen, true);
}
