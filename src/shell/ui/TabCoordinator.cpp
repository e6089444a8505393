#include "shell/ui/TabCoordinator.h"

#include "session/ui/SelectCountryViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "shell/ui/MainScreenCatalogue.h"

void TabCoordinator::start() {
    auto* screen = MainScreenCatalogue::shared().instantiate<CustomTabBarViewController>();
    screen->coordinator = weakSelf<Coordinator>();
    screen->tabBarCoordinator = weakSelf<TabCoordinatorProtocol>();
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, false);
}

void TabCoordinator::showSelectCountry() {
    auto* screen = MainScreenCatalogue::shared().instantiate<SelectCountryViewController>();
    screen->coordinator = weakSelf<Coordinator>();
    screen->tabBarCoordinator = weakSelf<TabCoordinatorProtocol>();
    // Back or Done: either way the profile is shown again.
    screen->didSendEventClosure = [weak = weakSelf<TabCoordinator>()](Event::SelectCountry) {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showProfile() {
    auto* screen = MainScreenCatalogue::shared().instantiate<LogoutViewController>();
    screen->coordinator = weakSelf<Coordinator>();
    screen->tabBarCoordinator = weakSelf<TabCoordinatorProtocol>();
    navigationController->pushViewController(screen, true);
}
