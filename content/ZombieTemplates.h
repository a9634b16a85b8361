#pragma once
// The zombie kinds, built as templates the pool copies. Layout (what the zombie code fetches by index):
// root with the controller, its parts and the hit collider on "Zombie"; child 0 the model (animator,
// ragdoll, part groups with the heads at sibling index 2, the ragdoll's bones); child 1 the blood;
// child 2 a spare; child 3 the fake shadow.

#include <vector>

#include "platform/core/GameObject.h"

class ZombiePool;

namespace content {

enum class ZombieKind { Normal, Fast, Wandering, Strong };

/// A template of one kind, active itself but under `parent`, which should be inactive so that the
/// template never runs.
engine::GameObject* BuildZombieTemplate(ZombieKind kind, engine::Transform* parent);

/// The kinds every level uses, in the order the pool builds them.
const std::vector<ZombieKind>& ZombieKinds();

/// The persistent pool object with one template of each kind below an inactive holder; the pool is
/// not filled yet: start InitializeZombiePool() and run frames until it completes.
ZombiePool* CreateZombiePool();

}  // namespace content
