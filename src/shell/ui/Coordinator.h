#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenCatalogue.h"
#include "shell/AppDependencies.h"
#include "shell/ui/CoordinatorDidFinishDelegate.h"
#include "shell/ui/CoordinatorType.h"
#include "shell/ui/MainScreenCatalogue.h"

// The role every coordinator plays: it owns the coordinators it started, shares the one
// navigation stack, and reports the end of its flow to its finish delegate. Coordinators
// are held by shared_ptr (the application holds the main one); screens and finish
// delegates hold them weakly, and an event whose coordinator is gone is dropped. Each is
// given what view models are built from and hands it on to the coordinators it starts;
// it gives every screen it makes its view model before the screen is shown, and its
// texts from the string table it was given. Main thread only.
class Coordinator : public std::enable_shared_from_this<Coordinator> {
public:
    Coordinator(NavigationController& navigationController, AppDependencies dependencies);
    virtual ~Coordinator() = default;
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    std::vector<std::shared_ptr<Coordinator>> childrenCoordinator;
    QPointer<NavigationController> navigationController;
    std::weak_ptr<CoordinatorDidFinishDelegate> finishDelegate;
    const AppDependencies dependencies;

    virtual CoordinatorType type() const = 0;
    virtual void start() = 0;

    // Empties the children and reports this coordinator finished to its finish delegate.
    void finish();

protected:
    // A new screen of the "Main" catalogue, driven by this coordinator, with its texts and
    // without its view model yet.
    template <class Screen>
    Screen* makeScreen() {
        Screen* screen = screens.instantiate<Screen>();
        screen->coordinator = weak_from_this();
        return screen;
    }

    // The "Main" screens over the string table of `dependencies`.
    const ScreenCatalogue screens;

    template <class Derived>
    std::weak_ptr<Derived> weakSelf() {
        return std::static_pointer_cast<Derived>(shared_from_this());
    }
};
