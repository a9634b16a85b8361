#pragma once
// A zombie's physics questions: is the vehicle within striking reach, is another zombie close ahead,
// and does the zombie face the vehicle.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class ZombieTargeting : public engine::Component {
public:
    /// Builds the two query parameter sets once per zombie.
    void CacheComponents();
    /// Re-arming: the vehicle to face and the (unread) targeting timer.
    void Activate(engine::Transform* p);
    /// The vehicle's layers overlap the reach sphere at playerCheckOffset (zombie axes).
    bool CanAttackPlayer();
    /// A sphere cast from offset (zombie axes) along the forward direction hits the zombie layers.
    bool IsBlocked();
    /// The vehicle lies within about 53 degrees of the forward direction (horizontal direction, dot > 0.6).
    bool IsTowardsPlayer();

    engine::Ref<engine::Transform> player;  // replaced by the vehicle at re-arming
    float targetingInterval = 0.0f;         // seconds; only sets nextTargetingTime
    engine::LayerMask zombieLayer;          // what counts as a zombie ahead
    float radius = 0.0f;                    // world units, blocking cast
    float targetingDistance = 0.0f;         // world units, blocking cast length
    /// Start of the blocking cast, zombie axes. Keep the start sphere clear of the zombie's own hit
    /// shape: batched sweeps report shapes that overlap their start, so the zombie would block itself.
    engine::Vector3 offset;
    engine::QueryParameters playerCheckParameters;
    engine::LayerMask playerLayer;       // the vehicle's layers
    float playerCheckDistance = 0.0f;    // world units, radius of the reach sphere
    engine::Vector3 playerCheckOffset;   // centre of the reach sphere, zombie axes
    engine::QueryParameters parameters;  // from zombieLayer
    float nextTargetingTime = 0.0f;      // game time, seconds; nothing reads it
};
