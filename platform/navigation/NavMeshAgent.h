#pragma once
// The navigation agent: a crowd member that walks its object along nav-mesh paths. Agents move after
// the frame updates (Stage::PostUpdate), together, with local avoidance between them.

#include <cstdint>

#include "platform/core/GameObject.h"

namespace engine {

namespace detail {
class NavigationWorld;
}

enum class ObstacleAvoidanceType { None, Low, Medium, Good, High };

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);  // copies the settings, not the placement or path
    ~NavMeshAgent() override;

    // ---- settings (radius and height apply when the agent is next placed) ----
    float radius = 0.5f;          // world units [Limit: <= 1]
    float height = 2.0f;          // world units
    float baseOffset = 0.0f;      // the object stands this high above the nav mesh
    float angularSpeed = 120.0f;  // degrees per second of turning towards the velocity
    bool updatePosition = true;
    bool updateRotation = true;

    /// How hard the agent looks for a way around its neighbours (None: it walks its path straight through
    /// them). Costlier with each step up; a change reaches the crowd at its next step.
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void set_obstacleAvoidanceType(ObstacleAvoidanceType v);

    /// Maximum speed along the path, world units per second; 0 halts the agent and keeps its path.
    float speed() const { return speed_; }
    void set_speed(float v);
    /// Units per second squared.
    float acceleration() const { return acceleration_; }
    void set_acceleration(float v);

    // ---- movement (these need an enabled agent placed on a nav mesh; otherwise they log an error) ----
    /// Requests a path to the nav-mesh point nearest pos and clears the stop flag. False when refused.
    bool SetDestination(Vector3 pos);
    /// The nav-mesh point the agent is heading for (its own position when it has no path).
    Vector3 destination() const;
    /// True holds the agent on its path; false resumes. A new destination or re-enabling clears it.
    bool isStopped() const { return stopped_; }
    void set_isStopped(bool value);
    /// World units per second. Setting overrides the current velocity at once (zero halts).
    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    /// Drops the path; the agent slows to a halt.
    void ResetPath();
    /// Distance along the path to its end; while a path is pending, the previous path's value (0 when
    /// there was none); 0 without a path; infinity when unknown or when no path could be found.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const { return slot_ >= 0; }
    /// Moves the agent (and its object) to the nav-mesh point nearest pos, keeping its destination.
    bool Warp(Vector3 pos);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavigationWorld;
    bool Placed(const char* operation) const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::High;
    bool stopped_ = false;

    detail::NavigationWorld* world_ = nullptr;
    int slot_ = -1;        // crowd index while placed
    int registered_ = -1;  // index in the world's list of enabled agents
    bool paramsDirty_ = false;
    bool hasTarget_ = false;
    Vector3 target_;
    float pendingRemaining_ = 0.0f;  // what remainingDistance reads while a path is pending
    mutable float cachedRemaining_ = 0.0f;
    mutable std::uint64_t cachedStep_ = ~0ull;
    std::uint32_t writtenVersion_ = 0;  // transform version and position after the agent last moved it
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
};

}  // namespace engine
