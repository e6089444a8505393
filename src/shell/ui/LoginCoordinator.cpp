#include "shell/ui/LoginCoordinator.h"

#include "session/UserAuthorization.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/SelectCountryViewController.h"
#include "session/ui/UserRegistrationViewController.h"

void LoginCoordinator::start() {
    auto* screen = makeScreen<LoginViewController>();
    screen->viewModel = LoginViewModel::create(dependencies.service, dependencies.defaults,
                                               dependencies.localization);
    adopt(*screen);
    navigationController->pushViewController(screen, true);
    navigationController->setNavigationBarHidden(true);
}

void LoginCoordinator::adopt(LoginViewController& screen) {
    screen.coordinator = weak_from_this();
    screen.didSendEventClosure = [weak = weakSelf<LoginCoordinator>()](Event::Login event) {
        if (auto self = weak.lock()) self->eventOccurred(event);
    };
}

void LoginCoordinator::eventOccurred(const Event::Login& event) {
    switch (event.kind) {
        case Event::Login::Kind::didLoginSuccessfully:
            if (event.user) UserAuthorization(dependencies.defaults).saveUser(*event.user);
            finish();
            break;
        case Event::Login::Kind::didShowUserRegistration:
            showRegistration();
            break;
    }
}

void LoginCoordinator::eventOccurred(Event::Registration event) {
    switch (event) {
        case Event::Registration::openLoginScreen:
            navigationController->popViewController(true);
            break;
        case Event::Registration::openSelectCountryScreen:
            showSelectCountry();
            break;
    }
}

void LoginCoordinator::showRegistration() {
    auto* screen = makeScreen<UserRegistrationViewController>();
    screen->viewModel = std::make_unique<UserRegistrationViewModel>(dependencies.registrationForm,
                                                                    dependencies.notifications);
    screen->didSendEventClosure = [weak = weakSelf<LoginCoordinator>()](Event::Registration event) {
        if (auto self = weak.lock()) self->eventOccurred(event);
    };
    navigationController->pushViewController(screen, true);
    navigationController->setNavigationBarHidden(true);
}

void LoginCoordinator::showSelectCountry() {
    auto* screen = makeScreen<SelectCountryViewController>();
    screen->viewModel = dependencies.selectCountryViewModel();
    // Back or Done: either way the registration form is shown again.
    screen->didSendEventClosure = [weak = weakSelf<LoginCoordinator>()](Event::SelectCountry) {
        if (auto self = weak.lock()) self->navigationController->popViewController(false);
    };
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, true);
}
