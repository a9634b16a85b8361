/*
 * Switches a model between a posed, kinematic state and a physics-driven one. CacheComponents must
 * run first, because the other methods work through the lists and rest poses it records.
 * EnableRagdoll hands the bodies to physics and pushes one of them; ResetRagdoll undoes this so
 * that the model can be used again.
 */
#include "zombies/ZombieRagdoll.h"

namespace {
constexpr float kThrow = 400.0f;
constexpr float kSpin = 30.0f;
}  // namespace

ZombieRagdoll::ZombieRagdoll(const ZombieRagdoll& other)
    : engine::Component(other), impactRigidbody(other.impactRigidbody) {}

void ZombieRagdoll::CacheComponents() {
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Collider*> colliders;
    GetComponentsInChildren(bodies);
    GetComponentsInChildren(colliders);
    ragdollRigidbodies.assign(bodies.begin(), bodies.end());
    ragdollColliders.assign(colliders.begin(), colliders.end());
    for (engine::Rigidbody* body : bodies) {
        engine::Transform* t = body->transform();
        // Poses are local to the parent, so they stay valid wherever the zombie is later moved.
        ragdollDatas[body] = RagdollData{t->localPosition(), t->localRotation()};
    }
    DisableRagdoll();
}

void ZombieRagdoll::DisableRagdoll() {
    for (auto& body : ragdollRigidbodies)
        if (engine::Rigidbody* b = body.get()) b->set_isKinematic(true);
    for (auto& col : ragdollColliders)
        if (engine::Collider* c = col.get()) c->set_enabled(false);
}

void ZombieRagdoll::ResetRagdoll() {
    for (auto& body : ragdollRigidbodies) {
        engine::Rigidbody* b = body.get();
        if (!b) continue;
        auto it = ragdollDatas.find(b);
        if (it == ragdollDatas.end()) continue;
        engine::Transform* t = b->transform();
        t->set_localPosition(it->second.position);
        t->set_localRotation(it->second.rotation);
        // A kinematic body keeps the speed it had; the next life's throw must start from rest.
        b->set_velocity({});
        b->set_angularVelocity({});
        b->set_isKinematic(true);
    }
    for (auto& col : ragdollColliders)
        if (engine::Collider* c = col.get()) c->set_enabled(false);
}

void ZombieRagdoll::EnableRagdoll(engine::Vector3 impactSource) {
    // Bodies turn dynamic before the push below, since forces do not move a kinematic body.
    for (auto& body : ragdollRigidbodies)
        if (engine::Rigidbody* b = body.get()) b->set_isKinematic(false);
    for (auto& col : ragdollColliders)
        if (engine::Collider* c = col.get()) c->set_enabled(true);

    engine::Vector3 d = transform()->position() - impactSource;
    float length = d.magnitude();
    // A source almost at the model's position gives no usable direction; zero leaves a purely
    // upward throw.
    d = length > 1e-5f ? d / length : engine::Vector3{};

    engine::Rigidbody* target = impactRigidbody.get();
    if (!target) return;
    // Height counts in the length but d.y is not used. An offset of (3, 0, 4) gives d = (0.6, 0,
    // 0.8) and an impulse of (240, 400, 320); an offset of (3, 4, 0) also gives 240 along x, not
    // 400.
    target->AddForce(engine::Vector3{kThrow * d.x, kThrow, kThrow * d.z}, engine::ForceMode::Impulse);
    target->AddTorque(engine::Vector3{kSpin * d.x, kSpin, kSpin * d.z}, engine::ForceMode::Impulse);
}
