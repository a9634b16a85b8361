#pragma once
// Builds nav-mesh tiles from world-space triangles: walkable ground, and blockers that carve it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshData.h"

namespace engine {

enum class NavMeshArea : std::uint8_t {
    Walkable,     // agents walk on its surfaces that are flat enough
    NotWalkable,  // blocks: nothing under or on it is walkable
};

struct NavMeshBuildSource {
    std::vector<Vector3> vertices;       // world space
    std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from the front
    NavMeshArea area = NavMeshArea::Walkable;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // world units: walls and edges are kept this far away
    float agentHeight = 2.0f;  // world units of free space an agent needs above the ground
    float agentClimb = 0.4f;   // highest step, world units
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float voxelSize = 0.3f;    // horizontal resolution, world units [Limit: > 0]
    float voxelHeight = 0.2f;  // vertical resolution, world units [Limit: > 0]
    int tileSize = 64;         // voxels per tile side [Limit: 16..1024]; raised when a level needs more tiles
    float minRegionArea = 2.0f;  // world units²: smaller walkable islands are dropped
    int threads = 0;             // tiles built in parallel; 0: one per hardware thread
};

/// Null when nothing walkable was found.
std::shared_ptr<NavMeshData> BuildNavMeshData(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings);

}  // namespace engine
