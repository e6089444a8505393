#pragma once

#include "session/ui/Event.h"
#include "shell/ui/Coordinator.h"

class LoginViewController;

// Sign-in and registration, from the sign-in screen until an address is accepted; then
// it stores the accepted record and reports itself finished. Create it with
// std::make_shared. Main thread only.
class LoginCoordinator final : public Coordinator {
public:
    using Coordinator::Coordinator;

    CoordinatorType type() const override { return CoordinatorType::loginFlow; }
    // Pushes the sign-in screen with animation and hides the navigation bar.
    void start() override;
    // Takes over a sign-in screen already on the stack, whose own flow has ended: its
    // events come here from now on.
    void adopt(LoginViewController& screen);

    void eventOccurred(const Event::Login& event);
    void eventOccurred(Event::Registration event);

    void showRegistration();
    void showSelectCountry();
};
