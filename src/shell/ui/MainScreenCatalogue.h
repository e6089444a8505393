#pragma once

#include "platform/ui/ScreenCatalogue.h"

// The screen catalogue "Main": every screen of the application under its type name.
class MainScreenCatalogue final {
public:
    static const ScreenCatalogue& shared();
};
