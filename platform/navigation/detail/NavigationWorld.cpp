#include "platform/navigation/detail/NavigationWorld.h"

#include <DetourCommon.h>

#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace engine::detail {

namespace {

// How far from an agent's position its nav-mesh spot may be when it is placed, and how far from a
// requested destination the nearest reachable point is looked for (half extents, world units).
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kDestinationExtents[3] = {10.0f, 10.0f, 10.0f};
// Corners summed for the remaining distance; a longer path reads as unknown (infinity).
constexpr int kRemainingCorners = 64;

bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavigationWorld& World() {
    return Runtime::Current().Get<NavigationWorld>();
}

NavigationWorld::NavigationWorld() : runtime_(&Runtime::Current()) {
    hook_ = runtime_->AddHook(
        Stage::PostUpdate, [this] { Step(runtime_->clock().deltaTime); }, HookOrder::kNavigation);
    query_ = dtAllocNavMeshQuery();
}

NavigationWorld::~NavigationWorld() {
    runtime_->RemoveHook(hook_);
    FreeMesh();
    for (NavMeshAgent* a : registered_) {
        a->world_ = nullptr;
        a->registered_ = -1;
    }
    dtFreeNavMeshQuery(query_);
}

void NavigationWorld::FreeMesh() {
    for (NavMeshAgent* a : registered_) Unplace(a);
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
    data_.reset();
    dataId_ = 0;
}

int NavigationWorld::Load(std::shared_ptr<const NavMeshData> data) {
    FreeMesh();
    if (!data || data->tiles.empty()) return 0;
    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = data->origin.x;
    params.orig[1] = data->origin.y;
    params.orig[2] = data->origin.z;
    params.tileWidth = params.tileHeight = data->tileSize;
    params.maxTiles = data->maxTiles;
    params.maxPolys = data->maxPolysPerTile;
    if (dtStatusFailed(mesh_->init(&params))) {
        Log::Error("Could not create the nav mesh");
        FreeMesh();
        return 0;
    }
    for (const auto& tile : data->tiles) {
        // Detour links tiles inside their buffers, so each load works on its own copy.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data(), tile.size());
        if (dtStatusFailed(
                mesh_->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            Log::Warning("A nav-mesh tile could not be added");
        }
    }
    query_->init(mesh_, 4096);
    crowd_ = dtAllocCrowd();
    crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_);
    // Avoidance qualities Low, Medium, Good, High as crowd presets 0..3.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    slots_.assign(kMaxAgents, nullptr);
    data_ = std::move(data);
    dataId_ = ++nextId_;
    for (NavMeshAgent* a : registered_) Place(a, a->transform()->position());
    return dataId_;
}

void NavigationWorld::Unload(int id) {
    if (id != 0 && id == dataId_) FreeMesh();
}

dtPolyRef NavigationWorld::Nearest(const float* pos, const float* halfExtents, float* nearest) const {
    if (!mesh_) return 0;
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(pos, halfExtents, &filter_, &ref, nearest))) return 0;
    return ref;
}

float NavigationWorld::PathLength(Vector3 from, Vector3 to) const {
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    float sa[3], sb[3];
    dtPolyRef ra = Nearest(a, kPlaceExtents, sa), rb = Nearest(b, kPlaceExtents, sb);
    if (!ra || !rb) return Mathf::Infinity;
    std::vector<dtPolyRef> path(4096);
    int n = 0;
    query_->findPath(ra, rb, sa, sb, &filter_, path.data(), &n, static_cast<int>(path.size()));
    if (n == 0 || path[n - 1] != rb) return Mathf::Infinity;
    std::vector<float> corners(path.size() * 3);
    int nc = 0;
    query_->findStraightPath(sa, sb, path.data(), n, corners.data(), nullptr, nullptr, &nc,
                             static_cast<int>(path.size()));
    float len = 0.0f;
    for (int i = 1; i < nc; ++i) len += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    return len;
}

// ---- agents ----

void NavigationWorld::Register(NavMeshAgent* agent) {
    if (agent->registered_ >= 0) return;
    agent->world_ = this;
    agent->registered_ = static_cast<int>(registered_.size());
    registered_.push_back(agent);
    if (mesh_) Place(agent, agent->transform()->position());
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    if (agent->registered_ < 0) return;
    Unplace(agent);
    const int i = agent->registered_;
    registered_[i] = registered_.back();
    registered_[i]->registered_ = i;
    registered_.pop_back();
    agent->registered_ = -1;
    agent->world_ = nullptr;
}

dtCrowdAgentParams NavigationWorld::ParamsOf(const NavMeshAgent* agent) const {
    dtCrowdAgentParams p{};
    p.radius = std::min(agent->radius, kMaxAgentRadius);
    p.height = agent->height;
    p.maxAcceleration = agent->acceleration_;
    p.maxSpeed = agent->stopped_ ? 0.0f : agent->speed_;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent->avoidance_ != ObstacleAvoidanceType::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(agent->avoidance_) - 1);
    }
    p.queryFilterType = 0;
    return p;
}

void NavigationWorld::PlanAvoidance(NavMeshAgent* agent) {
    // The crowd samples around the wished-for velocity within the wished-for speed. An agent on a path at
    // speed 0, or one without a path that has no speed to spend, can only come out of that at a standstill,
    // the same velocity it gets without sampling: spare it the costliest step of the update.
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent->slot_);
    bool sample = agent->avoidance_ != ObstacleAvoidanceType::None;
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE)
        sample = sample && (ag->desiredSpeed != 0.0f || ag->dvel[0] != 0.0f || ag->dvel[1] != 0.0f ||
                            ag->dvel[2] != 0.0f);
    else if (ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY)
        sample = sample && ag->params.maxSpeed != 0.0f;
    unsigned char& flags = ag->params.updateFlags;
    if (sample)
        flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
        flags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
}

bool NavigationWorld::Place(NavMeshAgent* agent, Vector3 pos) {
    if (!crowd_) return false;
    const float p[3] = {pos.x, pos.y, pos.z};
    float nearest[3];
    if (!Nearest(p, kPlaceExtents, nearest)) {
        Log::Warning("Failed to create agent because it is not close enough to the NavMesh");
        return false;
    }
    const dtCrowdAgentParams params = ParamsOf(agent);
    const int idx = crowd_->addAgent(nearest, &params);
    if (idx < 0) {
        Log::Error("Failed to create agent: the crowd is full (" + std::to_string(kMaxAgents) + " agents)");
        return false;
    }
    slots_[idx] = agent;
    agent->slot_ = idx;
    agent->paramsDirty_ = false;
    agent->writtenVersion_ = agent->transform()->version();
    agent->writtenPosition_ = agent->transform()->position();
    agent->writtenRotation_ = agent->transform()->rotation();
    return true;
}

void NavigationWorld::Unplace(NavMeshAgent* agent) {
    if (agent->slot_ >= 0) {
        if (crowd_) crowd_->removeAgent(agent->slot_);
        slots_[agent->slot_] = nullptr;
        agent->slot_ = -1;
    }
    agent->hasTarget_ = false;
    agent->pendingRemaining_ = 0.0f;
}

bool NavigationWorld::Warp(NavMeshAgent* agent, Vector3 pos) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent->slot_);
    const bool hadTarget = agent->hasTarget_ && ag->targetState != DT_CROWDAGENT_TARGET_NONE;
    const Vector3 target = agent->target_;
    crowd_->removeAgent(agent->slot_);
    slots_[agent->slot_] = nullptr;
    agent->slot_ = -1;
    agent->hasTarget_ = false;
    if (!Place(agent, pos)) return false;
    if (hadTarget) RequestTarget(agent, target);
    return true;
}

void NavigationWorld::ApplyParams(NavMeshAgent* agent) {
    const dtCrowdAgentParams params = ParamsOf(agent);
    crowd_->updateAgentParameters(agent->slot_, &params);
    agent->paramsDirty_ = false;
}

bool NavigationWorld::RequestTarget(NavMeshAgent* agent, Vector3 pos) {
    const float p[3] = {pos.x, pos.y, pos.z};
    float nearest[3];
    const dtPolyRef ref = Nearest(p, kDestinationExtents, nearest);
    if (!ref || !crowd_->requestMoveTarget(agent->slot_, ref, nearest)) return false;
    agent->target_ = {nearest[0], nearest[1], nearest[2]};
    agent->hasTarget_ = true;
    return true;
}

bool NavigationWorld::Pending(const NavMeshAgent* agent) const {
    return IsPending(crowd_->getAgent(agent->slot_)->targetState);
}

float NavigationWorld::RemainingDistance(const NavMeshAgent* agent) const {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent->slot_);
    if (IsPending(ag->targetState)) return agent->pendingRemaining_;
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Mathf::Infinity;
    if (agent->cachedStep_ == steps_) return agent->cachedRemaining_;
    // The corners the crowd steered by in its last update usually reach the end already.
    if (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float d = 0.0f;
        const float* prev = ag->npos;
        for (int i = 0; i < ag->ncorners; ++i) {
            d += dtVdist(prev, &ag->cornerVerts[i * 3]);
            prev = &ag->cornerVerts[i * 3];
        }
        agent->cachedRemaining_ = d;
        agent->cachedStep_ = steps_;
        return d;
    }
    float verts[kRemainingCorners * 3];
    unsigned char flags[kRemainingCorners];
    dtPolyRef polys[kRemainingCorners];
    const int n = ag->corridor.findCorners(verts, flags, polys, kRemainingCorners, query_, &filter_);
    float d = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &verts[i * 3]);
        prev = &verts[i * 3];
    }
    if (n == kRemainingCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) d = Mathf::Infinity;
    agent->cachedRemaining_ = d;
    agent->cachedStep_ = steps_;
    return d;
}

void NavigationWorld::Step(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
    // Objects moved by code since the last step take their agents along (a turn alone does not).
    for (NavMeshAgent* a : registered_) {
        if (a->slot_ < 0) continue;
        Transform* t = a->transform();
        if (t->version() != a->writtenVersion_) {
            const Vector3 p = t->position();
            if ((p - a->writtenPosition_).sqrMagnitude() > 1e-8f) Warp(a, p);
            a->writtenVersion_ = t->version();
            a->writtenPosition_ = p;
            a->writtenRotation_ = t->rotation();
        }
        if (a->slot_ < 0) continue;
        if (a->paramsDirty_) ApplyParams(a);
        PlanAvoidance(a);
    }
    crowd_->update(dt, nullptr);
    ++steps_;
    for (NavMeshAgent* a : registered_) {
        if (a->slot_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->slot_);
        Transform* t = a->transform();
        if (a->updatePosition) {
            // The pose read back is the one written last step (the version check above refreshed it
            // otherwise), which spares a world-matrix update per agent.
            const Vector3 pos{ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]};
            const Vector3 flat{ag->vel[0], 0.0f, ag->vel[2]};
            if (a->updateRotation && flat.sqrMagnitude() > 1e-4f) {
                const Quaternion to = Quaternion::LookRotation(flat);
                a->writtenRotation_ =
                    Quaternion::RotateTowards(a->writtenRotation_, to, a->angularSpeed * dt);
                t->SetPositionAndRotation(pos, a->writtenRotation_);
            } else {
                t->set_position(pos);
            }
            a->writtenPosition_ = pos;
        }
        a->writtenVersion_ = t->version();
    }
}

}  // namespace engine::detail
