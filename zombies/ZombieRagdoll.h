#pragma once
// The model's ragdoll: records every body's rest pose once, keeps the bodies kinematic and their
// colliders off while the zombie is alive, and throws the model when it is run over.

#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

/// One body's rest pose, in its parent's space.
struct RagdollData {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

/// Sits on the model (child 0 of a zombie).
class ZombieRagdoll : public engine::Component {
public:
    ZombieRagdoll() = default;
    /// Copies the editor value only: the recorded bodies belong to the object they were cached on.
    ZombieRagdoll(const ZombieRagdoll& other);

    /// Once per zombie: gathers the active bodies and colliders on the model and below, records the
    /// bodies' rest poses, then switches the ragdoll off.
    void CacheComponents();
    /// Every body kinematic, every ragdoll collider off.
    void DisableRagdoll();
    /// Bodies back in their rest poses, at rest and kinematic; colliders off.
    void ResetRagdoll();
    /// Bodies dynamic, colliders on; the impact body is thrown up and away from impactSource
    /// (impulse 400 sideways per unit of direction and 400 up; angular impulse 30 likewise).
    void EnableRagdoll(engine::Vector3 impactSource);

    std::unordered_map<engine::Rigidbody*, RagdollData> ragdollDatas;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodies;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;
    engine::Ref<engine::Rigidbody> impactRigidbody;  // editor
};
