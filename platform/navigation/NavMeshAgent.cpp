#include "platform/navigation/NavMeshAgent.h"

#include <DetourCommon.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/detail/NavigationWorld.h"

namespace engine {

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      radius(other.radius),
      height(other.height),
      baseOffset(other.baseOffset),
      angularSpeed(other.angularSpeed),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      avoidance_(other.avoidance_) {}

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    // Enabling starts afresh: no path, not stopped.
    stopped_ = false;
    hasTarget_ = false;
    pendingRemaining_ = 0.0f;
    detail::World().Register(this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->Unregister(this);
}

bool NavMeshAgent::Placed(const char* operation) const {
    if (slot_ >= 0) return true;
    Log::Error(std::string("\"") + operation +
               "\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
}

void NavMeshAgent::set_speed(float v) {
    if (speed_ == v) return;
    speed_ = v;
    paramsDirty_ = true;
}

void NavMeshAgent::set_acceleration(float v) {
    if (acceleration_ == v) return;
    acceleration_ = v;
    paramsDirty_ = true;
}

void NavMeshAgent::set_obstacleAvoidanceType(ObstacleAvoidanceType v) {
    if (avoidance_ == v) return;
    avoidance_ = v;
    paramsDirty_ = true;
}

bool NavMeshAgent::SetDestination(Vector3 pos) {
    if (!Placed("SetDestination")) return false;
    // What remainingDistance reads until the new path is ready.
    const float previous = world_->RemainingDistance(this);
    if (!world_->RequestTarget(this, pos)) return false;
    pendingRemaining_ = previous;
    if (stopped_) {
        stopped_ = false;
        paramsDirty_ = true;
    }
    return true;
}

Vector3 NavMeshAgent::destination() const {
    return hasTarget_ ? target_ : transform()->position();
}

void NavMeshAgent::set_isStopped(bool value) {
    if (!Placed("isStopped")) return;
    if (stopped_ == value) return;
    stopped_ = value;
    paramsDirty_ = true;
}

Vector3 NavMeshAgent::velocity() const {
    if (slot_ < 0) return {};
    const dtCrowdAgent* ag = world_->crowd()->getAgent(slot_);
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

void NavMeshAgent::set_velocity(Vector3 v) {
    if (!Placed("velocity")) return;
    dtCrowdAgent* ag = world_->crowd()->getEditableAgent(slot_);
    const float vel[3] = {v.x, v.y, v.z};
    dtVcopy(ag->vel, vel);
    dtVcopy(ag->nvel, vel);
    dtVcopy(ag->dvel, vel);
}

void NavMeshAgent::ResetPath() {
    if (!Placed("ResetPath")) return;
    world_->crowd()->resetMoveTarget(slot_);
    hasTarget_ = false;
    pendingRemaining_ = 0.0f;
}

float NavMeshAgent::remainingDistance() const {
    if (!Placed("GetRemainingDistance")) return Mathf::Infinity;
    return world_->RemainingDistance(this);
}

bool NavMeshAgent::pathPending() const {
    return slot_ >= 0 && world_->Pending(this);
}

bool NavMeshAgent::hasPath() const {
    if (slot_ < 0) return false;
    const unsigned char s = world_->crowd()->getAgent(slot_)->targetState;
    return s == DT_CROWDAGENT_TARGET_VALID || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::Warp(Vector3 pos) {
    if (!world_ || registered_ < 0 || !world_->loaded()) return false;
    const bool ok = slot_ >= 0 ? world_->Warp(this, pos) : world_->Place(this, pos);
    if (!ok) return false;
    const dtCrowdAgent* ag = world_->crowd()->getAgent(slot_);
    transform()->set_position({ag->npos[0], ag->npos[1] + baseOffset, ag->npos[2]});
    writtenVersion_ = transform()->version();
    writtenPosition_ = transform()->position();
    return true;
}

}  // namespace engine
