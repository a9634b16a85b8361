#pragma once
// The runtime's nav mesh, query and crowd. Internal to platform/navigation: it names Detour types.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"

namespace engine::detail {

class NavigationWorld final : public Subsystem {
public:
    static constexpr int kMaxAgents = 1000;  // the zombie pool's size
    static constexpr float kMaxAgentRadius = 1.0f;

    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    int Load(std::shared_ptr<const NavMeshData> data);
    void Unload(int id);
    bool loaded() const { return mesh_ != nullptr; }

    /// Nearest polygon and point to pos within the half extents; 0 when none.
    dtPolyRef Nearest(const float* pos, const float* halfExtents, float* nearest) const;
    float PathLength(Vector3 from, Vector3 to) const;

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    bool Place(NavMeshAgent* agent, Vector3 pos);
    /// Re-places a placed agent at pos and asks again for its destination.
    bool Warp(NavMeshAgent* agent, Vector3 pos);
    void Unplace(NavMeshAgent* agent);
    void ApplyParams(NavMeshAgent* agent);
    float RemainingDistance(const NavMeshAgent* agent) const;
    bool Pending(const NavMeshAgent* agent) const;
    bool RequestTarget(NavMeshAgent* agent, Vector3 pos);

    /// Moves every placed agent by one crowd update of dt seconds and writes their objects' poses.
    void Step(float dt);

    dtCrowd* crowd() const { return crowd_; }
    std::uint64_t stepCount() const { return steps_; }

private:
    void FreeMesh();
    dtCrowdAgentParams ParamsOf(const NavMeshAgent* agent) const;
    /// Lets the crowd sample avoidance for the agent only where it can change the agent's velocity.
    void PlanAvoidance(NavMeshAgent* agent);

    Runtime* runtime_ = nullptr;
    Runtime::HookId hook_ = 0;
    std::shared_ptr<const NavMeshData> data_;
    int dataId_ = 0;
    int nextId_ = 0;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<NavMeshAgent*> registered_;
    std::vector<NavMeshAgent*> slots_;  // crowd index -> agent
    std::uint64_t steps_ = 0;
};

/// The current runtime's world.
NavigationWorld& World();

}  // namespace engine::detail
