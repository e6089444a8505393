#pragma once

#include <filesystem>
#include <optional>
#include <string>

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
    // A saved report's preview, pushed with animation; an empty preview without a
    // location.
    virtual void showPDFPreview(const std::optional<std::filesystem::path>& location,
                                const std::string& date) = 0;
};
