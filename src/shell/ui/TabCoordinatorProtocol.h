#pragma once

#include "shell/ui/Coordinator.h"

// The main flow's coordinator as the screens after sign-in see it.
class TabCoordinatorProtocol : public Coordinator {
public:
    using Coordinator::Coordinator;

    // The country screen over the current screen, for switching country.
    virtual void showSelectCountry() = 0;
    // The profile screen, pushed with animation.
    virtual void showProfile() = 0;
    // The calculator screen, pushed with animation.
    virtual void showCalculator() = 0;
};
