#pragma once

#include "shell/ui/Coordinator.h"

class LoginViewController;

// The root coordinator, held by the application for its whole run: at start it opens
// sign-in or the main flow according to "isAuthrozied", and it moves between them as its
// children finish. Create it with std::make_shared. Main thread only.
class MainCoordinator final : public Coordinator, public CoordinatorDidFinishDelegate {
public:
    using Coordinator::Coordinator;

    CoordinatorType type() const override { return CoordinatorType::mainFlow; }
    void start() override;

    void showLogin();
    // A new sign-in flow for the sign-in screen on top of the stack, which the ended
    // flow left behind (Back on the country screen after an accepted sign-in).
    void resumeLogin(LoginViewController& screen);
    void showSelectCountry();
    void showMainFlow();

    // A finished sign-in leads to the country screen, a finished main flow (sign-out) to
    // sign-in.
    void coordinatorDidFinish(std::shared_ptr<Coordinator> childCoordinator) override;

private:
    std::weak_ptr<CoordinatorDidFinishDelegate> asFinishDelegate();
};
