#pragma once
// Layers, physics queries (immediate and batched) and the per-run physics settings.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Jobs.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

/// A set of the 32 layers as bits (bit n = layer n).
struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    /// Layer index of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or "" when unnamed or out of 0..31.
    static std::string LayerToName(int layer);
    /// Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    /// Names a layer for the whole program (project setting); "" clears it.
    static void SetLayerName(int layer, std::string_view name);
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// A hit of a cast. An empty record (as in a zero-filled buffer) has no collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

/// A hit of an overlap command; an empty record has no collider.
struct ColliderHit {
    Collider* collider = nullptr;
};

struct QueryParameters {
    int layerMask = ~(1 << 2);      // every layer but "Ignore Raycast"
    bool hitMultipleFaces = false;  // false: one hit per collider
    QueryTriggerInteraction hitTriggers = QueryTriggerInteraction::UseGlobal;
    bool hitBackfaces = false;
    constexpr QueryParameters() = default;
    constexpr QueryParameters(int mask, bool multipleFaces = false,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                              bool backfaces = false)
        : layerMask(mask), hitMultipleFaces(multipleFaces), hitTriggers(triggers), hitBackfaces(backfaces) {}
};

/// What the physics world holds, for tools and tests.
struct PhysicsCounts {
    int colliders = 0;
    int bodies = 0;
    int meshShapes = 0;  // triangle-mesh shapes, shared by the colliders of one mesh
};

/// Where physics time went while timing is on, in seconds since it was switched on (for benchmarks).
struct PhysicsTimes {
    double syncSeconds = 0.0;   // moved transforms pushed to the physics world, wherever it happened
    double querySeconds = 0.0;  // immediate and batched queries, their syncs apart
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // ---- settings of the current run ----
    /// Whether queries with UseGlobal report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);
    /// Radians per second for bodies without their own limit (default 50); existing bodies follow.
    static float defaultMaxAngularVelocity();
    static void set_defaultMaxAngularVelocity(float radPerSec);
    static Vector3 gravity();
    static void set_gravity(Vector3 g);
    /// World height below which a falling body is stopped and held still, whatever pushes it, until code
    /// moves it; nothing falls for ever out of a world with holes or past fast bodies (default: no limit).
    static float fallLimit();
    static void set_fallLimit(float y);
    /// Whether layers a and b collide in the simulation (queries are not affected).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static PhysicsCounts Counts();
    /// Starts (from zero) or stops summing PhysicsTimes in the current run's physics world.
    static void SetTiming(bool on);
    static PhysicsTimes Times();

    /// Pushes transforms moved by code to the physics world (queries and steps do it themselves).
    static void SyncTransforms();
    /// One simulation step of `step` seconds: sync, step, write bodies back. The frame loop calls it once
    /// per physics step after every FixedUpdate.
    static void Simulate(float step);

    // ---- immediate queries (nearest hit; colliders overlapping the start of a cast are not reported) ----
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        Quaternion orientation = Quaternion::identity(), float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere (order unspecified).
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Fills `results` from index 0 and returns the count; never more than results.size(), the rest is lost.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

// ---- batched queries ----
// ScheduleBatch runs every command at once on the calling thread. Command k's hits go to results
// [k * maxHits, k * maxHits + maxHits), nearest first; the rest of that range is cleared (no collider).
// Sweeps report colliders that overlap their start with distance 0, point (0,0,0) and the normal opposite
// to the direction. Results must hold commands * maxHits records; commands that do not fit are skipped.

struct RaycastCommand {
    Vector3 from{};
    Vector3 direction{};
    QueryParameters queryParameters{};
    float distance = Mathf::Infinity;
    RaycastCommand() = default;
    RaycastCommand(Vector3 from_, Vector3 direction_, QueryParameters parameters,
                   float distance_ = Mathf::Infinity)
        : from(from_), direction(direction_), queryParameters(parameters), distance(distance_) {}
    static JobHandle ScheduleBatch(NativeArray<RaycastCommand>& commands, NativeArray<RaycastHit>& results,
                                   int minCommandsPerJob, int maxHits, JobHandle dependsOn = {});
};

struct SpherecastCommand {
    Vector3 origin{};
    float radius = 0.0f;
    Vector3 direction{};
    QueryParameters queryParameters{};
    float distance = Mathf::Infinity;
    SpherecastCommand() = default;
    SpherecastCommand(Vector3 origin_, float radius_, Vector3 direction_, QueryParameters parameters,
                      float distance_ = Mathf::Infinity)
        : origin(origin_),
          radius(radius_),
          direction(direction_),
          queryParameters(parameters),
          distance(distance_) {}
    static JobHandle ScheduleBatch(NativeArray<SpherecastCommand>& commands, NativeArray<RaycastHit>& results,
                                   int minCommandsPerJob, int maxHits, JobHandle dependsOn = {});
};

struct BoxcastCommand {
    Vector3 center{};
    Vector3 halfExtents{};
    Quaternion orientation{};
    Vector3 direction{};
    QueryParameters queryParameters{};
    float distance = Mathf::Infinity;
    BoxcastCommand() = default;
    BoxcastCommand(Vector3 center_, Vector3 halfExtents_, Quaternion orientation_, Vector3 direction_,
                   QueryParameters parameters, float distance_ = Mathf::Infinity)
        : center(center_),
          halfExtents(halfExtents_),
          orientation(orientation_),
          direction(direction_),
          queryParameters(parameters),
          distance(distance_) {}
    static JobHandle ScheduleBatch(NativeArray<BoxcastCommand>& commands, NativeArray<RaycastHit>& results,
                                   int minCommandsPerJob, int maxHits, JobHandle dependsOn = {});
};

struct OverlapSphereCommand {
    Vector3 point{};
    float radius = 0.0f;
    QueryParameters queryParameters{};
    OverlapSphereCommand() = default;
    OverlapSphereCommand(Vector3 point_, float radius_, QueryParameters parameters)
        : point(point_), radius(radius_), queryParameters(parameters) {}
    static JobHandle ScheduleBatch(NativeArray<OverlapSphereCommand>& commands,
                                   NativeArray<ColliderHit>& results, int minCommandsPerJob, int maxHits,
                                   JobHandle dependsOn = {});
};

}  // namespace engine
