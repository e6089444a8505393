#pragma once

#include <memory>

class Coordinator;

// Told when a child coordinator's flow has ended.
class CoordinatorDidFinishDelegate {
public:
    virtual ~CoordinatorDidFinishDelegate() = default;
    virtual void coordinatorDidFinish(std::shared_ptr<Coordinator> childCoordinator) = 0;
};
