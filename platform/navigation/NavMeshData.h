#pragma once
// Baked nav-mesh tiles: what the nav-mesh build produces and the run-time nav mesh loads.

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct NavMeshData {
    /// One serialised tile each, in the run-time library's format.
    std::vector<std::vector<unsigned char>> tiles;
    Vector3 origin;           // world position of the tile grid's corner
    float tileSize = 0.0f;    // world units per tile side
    int maxTiles = 0;         // power of two, at least tiles.size()
    int maxPolysPerTile = 0;  // power of two
    float agentRadius = 0.0f, agentHeight = 0.0f, agentClimb = 0.0f;  // as built, world units
    Bounds bounds;                                                    // of the walkable geometry
};

/// A loaded nav mesh, for removing it again. Zero is none.
struct NavMeshDataInstance {
    int id = 0;
    bool valid() const { return id != 0; }
};

struct NavMeshHit {
    Vector3 position;
    float distance = Mathf::Infinity;
    bool hit = false;
};

/// The current runtime's nav mesh. One is loaded at a time: adding data replaces what was loaded.
class NavMesh {
public:
    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);
    /// Removes the data if it is still the loaded one; agents stay enabled and wait for a nav mesh.
    static void RemoveNavMeshData(NavMeshDataInstance instance);
    static bool hasData();
    /// The nearest nav-mesh point within maxDistance (world units) of source.
    [[nodiscard]] static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
    /// Length in world units of the shortest path between two points, or infinity when there is none.
    static float PathLength(Vector3 from, Vector3 to);
};

}  // namespace engine
