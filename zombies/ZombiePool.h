#pragma once
// Every zombie of the run, built once at start-up (one per frame), kept inactive under the pool and
// lent to spawn points. A zombie is free exactly while its own object is inactive.

#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "core/ZombiePoolLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/tasks/Task.h"

class ZombieController;

class ZombiePool : public Singleton<ZombiePool>, public Managers::ZombiePoolLink {
public:
    ZombiePool() = default;
    /// Copies the editor data only; the built zombies belong to the pool that built them.
    ZombiePool(const ZombiePool& other);

    /// Builds poolSize / templates.size() copies of each template as children of the pool, one per
    /// frame, then shuffles the list. Faults if a template has no ZombieController or root collider.
    engine::Task<> InitializeZombiePool() override;
    /// The first free zombie in the (shuffled) list, or nullptr when every zombie is lent out.
    ZombieController* GetZombieFromPool();
    /// Deactivates every zombie; nothing else about them changes.
    void ReturnAllZombiesToPool() override;

    /// Root collider of each pooled zombie -> its controller. Written only while the pool is built.
    std::unordered_map<engine::Collider*, ZombieController*> cachedZombies;
    /// The kinds of zombie, built in this order (editor).
    std::vector<engine::Ref<engine::GameObject>> zombieTemplates;
    /// Zombies to build, shared evenly among the templates (editor).
    int poolSize = 1000;
    std::vector<ZombieController*> zombiePool;

protected:
    void Awake() override;
    void OnDestroy() override;
};
