#include "shell/ui/TabCoordinator.h"

#include "session/ui/SelectCountryViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/LogoutViewController.h"

void TabCoordinator::start() {
    auto* screen = makeTabScreen<CustomTabBarViewController>();
    screen->viewModel = std::make_unique<CustomTabBarViewModel>(
        dependencies.service, dependencies.catalogueDownload(), dependencies.defaults);
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, false);
}

void TabCoordinator::showSelectCountry() {
    auto* screen = makeTabScreen<SelectCountryViewController>();
    screen->viewModel = dependencies.selectCountryViewModel();
    // Back or Done: either way the profile is shown again.
    screen->didSendEventClosure = [weak = weakSelf<TabCoordinator>()](Event::SelectCountry) {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showProfile() {
    auto* screen = makeTabScreen<LogoutViewController>();
    screen->viewModel =
        std::make_unique<LogoutViewModel>(dependencies.defaults, dependencies.localization);
    navigationController->pushViewController(screen, true);
}
