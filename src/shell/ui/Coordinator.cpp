#include "shell/ui/Coordinator.h"

Coordinator::Coordinator(NavigationController& navigationController, AppDependencies dependencies)
    : navigationController(&navigationController),
      dependencies(std::move(dependencies)),
      screens(MainScreenCatalogue::make(this->dependencies.texts)) {}

void Coordinator::finish() {
    // The delegate usually drops its last reference to this coordinator.
    const auto keepAlive = shared_from_this();
    childrenCoordinator.clear();
    if (auto delegate = finishDelegate.lock()) delegate->coordinatorDidFinish(keepAlive);
}
