#include "shell/ui/MainCoordinator.h"

#include <algorithm>

#include "platform/TextKey.h"
#include "platform/ui/QtText.h"
#include "session/UserAuthorization.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/SelectCountryViewController.h"
#include "shell/ui/LoginCoordinator.h"
#include "shell/ui/TabCoordinator.h"

void MainCoordinator::start() {
    if (UserAuthorization(dependencies.defaults).isAuthrozied()) {
        showMainFlow();
    } else {
        showLogin();
    }
}

void MainCoordinator::showLogin() {
    auto login = std::make_shared<LoginCoordinator>(*navigationController, dependencies);
    login->finishDelegate = asFinishDelegate();
    childrenCoordinator.push_back(login);
    login->start();
}

void MainCoordinator::resumeLogin(LoginViewController& screen) {
    auto login = std::make_shared<LoginCoordinator>(*navigationController, dependencies);
    login->finishDelegate = asFinishDelegate();
    childrenCoordinator.push_back(login);
    login->adopt(screen);
}

void MainCoordinator::showSelectCountry() {
    auto* screen = makeScreen<SelectCountryViewController>();
    screen->viewModel = dependencies.selectCountryViewModel();
    screen->didSendEventClosure = [weak = weakSelf<MainCoordinator>()](Event::SelectCountry event) {
        auto self = weak.lock();
        if (!self) return;
        switch (event) {
            case Event::SelectCountry::didPressDoneButton:
                self->showMainFlow();
                break;
            case Event::SelectCountry::didPressBackButton:
                self->navigationController->popViewController(false);
                if (auto* signIn = qobject_cast<LoginViewController*>(
                        self->navigationController->topViewController())) {
                    self->resumeLogin(*signIn);
                }
                break;
        }
    };
    navigationController->setBackButtonName(
        QtText::of(dependencies.texts, TextKey::accessibilityBack));
    navigationController->setNavigationBarHidden(false);
    navigationController->pushViewController(screen, false);
}

void MainCoordinator::showMainFlow() {
    auto tabs = std::make_shared<TabCoordinator>(*navigationController, dependencies);
    tabs->finishDelegate = asFinishDelegate();
    tabs->start();
    childrenCoordinator.push_back(tabs);
}

void MainCoordinator::coordinatorDidFinish(std::shared_ptr<Coordinator> childCoordinator) {
    std::erase(childrenCoordinator, childCoordinator);
    switch (childCoordinator->type()) {
        case CoordinatorType::loginFlow:
            showSelectCountry();
            break;
        case CoordinatorType::tabFlow:
            showLogin();
            break;
        case CoordinatorType::mainFlow:
            break;
    }
}

std::weak_ptr<CoordinatorDidFinishDelegate> MainCoordinator::asFinishDelegate() {
    return std::static_pointer_cast<MainCoordinator>(shared_from_this());
}
