#pragma once
// The zombie kinds, built as templates the pool copies. Layout (what the zombie code fetches by index):
// root with the controller, its parts and the hit collider on "Zombie"; child 0 the model (animator,
// ragdoll, part groups with the heads at sibling index 2, the ragdoll's bones); child 1 the blood;
// child 2 a spare; child 3 the fake shadow.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"

class ZombiePool;

namespace content {

enum class ZombieKind { Normal, Fast, Wandering, Strong };

/// What sets one kind apart on the shared zombie skeleton; the defaults are the normal kind's.
struct ZombieKindData {
    const char* name = "Zombie";
    std::vector<ZombieType> types{ZombieType::Normal};  // the type list; Wandering makes the zombie roam
    float chasingSpeed = 6.0f;                          // units per second while chasing
    float wanderingSpeed = 1.2f;                        // units per second on a wander leg
    float agentSpeed = 1.2f;                            // the agent's own speed: a hulk's, chasing or not
    float agentAcceleration = 10.0f;                    // units per second squared
    float wanderCheckInterval = 4.0f;                   // seconds between wander legs
    float distanceCheckInterval = 0.25f;                // seconds between range tests
    float reachRadius = 2.0f;                           // reach sphere around the zombie's hands
    float scale = 1.0f;                                 // uniform size of the model
    bool hulk = false;                                  // runs at its agent's own speed and never queues
};

/// The game's data of one kind.
ZombieKindData KindData(ZombieKind kind);

/// The zombie skeleton every zombie is copied from (the layout above) with `t`'s values, under
/// `parent`. The root comes back inactive, so nothing wakes before the caller places or copies it.
engine::GameObject* BuildZombieSkeleton(const ZombieKindData& t, engine::Transform* parent);

/// A template of one kind, active itself but under `parent`, which should be inactive so that the
/// template never runs.
engine::GameObject* BuildZombieTemplate(ZombieKind kind, engine::Transform* parent);

/// The kinds every level uses, in the order the pool builds them.
const std::vector<ZombieKind>& ZombieKinds();

/// The persistent pool object with one template of each kind below an inactive holder; the pool is
/// not filled yet: start InitializeZombiePool() and run frames until it completes.
ZombiePool* CreateZombiePool();

}  // namespace content
