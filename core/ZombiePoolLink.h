#pragma once
// What scene flow and start-up need of the zombie pool, which lives in a layer above core: the pool
// registers itself here when it is created, so core can return and build zombies without naming it.

#include "platform/tasks/Task.h"

namespace Managers {

class ZombiePoolLink {
public:
    /// Deactivates every pooled zombie.
    virtual void ReturnAllZombiesToPool() = 0;
    /// Builds the pool; completes when every zombie exists.
    virtual engine::Task<> InitializeZombiePool() = 0;

    /// The pool registered last and still alive, or nullptr. Main thread.
    static ZombiePoolLink* Current() { return current_; }

protected:
    ZombiePoolLink() = default;
    ~ZombiePoolLink() {
        if (current_ == this) current_ = nullptr;
    }
    ZombiePoolLink(const ZombiePoolLink&) = default;
    ZombiePoolLink& operator=(const ZombiePoolLink&) = default;
    /// The pool that survives scene loads calls this once it is the registered one.
    void RegisterLink() { current_ = this; }
    void UnregisterLink() {
        if (current_ == this) current_ = nullptr;
    }

private:
    inline static ZombiePoolLink* current_ = nullptr;
};

}  // namespace Managers
