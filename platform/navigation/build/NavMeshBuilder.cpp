#include "platform/navigation/build/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;  // poly flag every default query filter accepts

struct Heightfield {
    rcHeightfield* p = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(p); }
};
struct Compact {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~Compact() { rcFreeCompactHeightfield(p); }
};
struct Contours {
    rcContourSet* p = rcAllocContourSet();
    ~Contours() { rcFreeContourSet(p); }
};
struct PolyMesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(p); }
};
struct DetailMesh {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~DetailMesh() { rcFreePolyMeshDetail(p); }
};

// Every triangle of the sources in one array, with its Recast area.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float bmin[3], bmax[3];  // walkable geometry
    float allMinY, allMaxY;  // everything, so blockers above the ground are kept
};

struct Grid {
    rcConfig cfg;
    int tilesX = 0, tilesZ = 0;
    std::vector<std::vector<int>> tileTris;  // triangles overlapping each tile (with its border)
};

unsigned int NextPow2(unsigned int v) {
    v--;
    v |= v >> 1, v |= v >> 2, v |= v >> 4, v |= v >> 8, v |= v >> 16;
    return v + 1;
}
unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while (v >>= 1) ++r;
    return r;
}

bool Gather(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s, Soup& soup) {
    bool anyWalkable = false;
    for (int k = 0; k < 3; ++k) soup.bmin[k] = 1e30f, soup.bmax[k] = -1e30f;
    soup.allMinY = 1e30f, soup.allMaxY = -1e30f;
    rcContext ctx(false);
    for (const NavMeshBuildSource& src : sources) {
        const int base = static_cast<int>(soup.verts.size() / 3);
        const int firstTri = static_cast<int>(soup.tris.size() / 3);
        for (const Vector3& v : src.vertices) {
            soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
            soup.allMinY = std::min(soup.allMinY, v.y);
            soup.allMaxY = std::max(soup.allMaxY, v.y);
            if (src.area == NavMeshArea::Walkable) {
                soup.bmin[0] = std::min(soup.bmin[0], v.x), soup.bmax[0] = std::max(soup.bmax[0], v.x);
                soup.bmin[1] = std::min(soup.bmin[1], v.y), soup.bmax[1] = std::max(soup.bmax[1], v.y);
                soup.bmin[2] = std::min(soup.bmin[2], v.z), soup.bmax[2] = std::max(soup.bmax[2], v.z);
            }
        }
        const int nv = static_cast<int>(src.vertices.size());
        for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const std::uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (a >= static_cast<std::uint32_t>(nv) || b >= static_cast<std::uint32_t>(nv) ||
                c >= static_cast<std::uint32_t>(nv))
                continue;
            soup.tris.insert(soup.tris.end(), {base + static_cast<int>(a), base + static_cast<int>(b),
                                               base + static_cast<int>(c)});
        }
        const int nt = static_cast<int>(soup.tris.size() / 3) - firstTri;
        soup.areas.resize(soup.areas.size() + nt, RC_NULL_AREA);
        if (src.area == NavMeshArea::Walkable && nt > 0) {
            anyWalkable = true;
            // The mesh winding (clockwise from the front, left-handed) gives Recast's upward normals.
            rcMarkWalkableTriangles(&ctx, s.agentSlope, soup.verts.data(),
                                    static_cast<int>(soup.verts.size() / 3), &soup.tris[firstTri * 3], nt,
                                    &soup.areas[firstTri]);
        }
    }
    return anyWalkable;
}

void Layout(const Soup& soup, NavMeshBuildSettings s, Grid& g) {
    rcConfig& c = g.cfg;
    c = rcConfig{};
    c.cs = s.voxelSize;
    c.ch = s.voxelHeight;
    c.walkableSlopeAngle = s.agentSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
    c.mergeRegionArea = 400;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    c.borderSize = c.walkableRadius + 3;

    rcVcopy(c.bmin, soup.bmin);
    rcVcopy(c.bmax, soup.bmax);
    c.bmin[1] = std::min(soup.bmin[1], soup.allMinY) - c.ch;
    c.bmax[1] = std::max(soup.bmax[1], soup.allMaxY) + s.agentHeight;
    int gw = 0, gh = 0;
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &gw, &gh);
    // 32-bit polygon references share their bits between tiles and polygons: keep room for both.
    c.tileSize = std::clamp(s.tileSize, 16, 1024);
    for (;;) {
        g.tilesX = (gw + c.tileSize - 1) / c.tileSize;
        g.tilesZ = (gh + c.tileSize - 1) / c.tileSize;
        if (g.tilesX * g.tilesZ <= (1 << 14) || c.tileSize >= 1024) break;
        c.tileSize *= 2;
    }
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;

    // Bucket triangles by the tiles their XZ box touches.
    g.tileTris.assign(static_cast<std::size_t>(g.tilesX) * g.tilesZ, {});
    const float tw = c.tileSize * c.cs, border = c.borderSize * c.cs;
    const int nt = static_cast<int>(soup.tris.size() / 3);
    for (int t = 0; t < nt; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &soup.verts[soup.tris[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        auto tile = [&](float v, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / tw)), 0, count - 1);
        };
        if (hi[0] < c.bmin[0] - border || lo[0] > c.bmax[0] + border || hi[1] < c.bmin[2] - border ||
            lo[1] > c.bmax[2] + border)
            continue;
        const int x0 = tile(lo[0] - border, c.bmin[0], g.tilesX),
                  x1 = tile(hi[0] + border, c.bmin[0], g.tilesX);
        const int z0 = tile(lo[1] - border, c.bmin[2], g.tilesZ),
                  z1 = tile(hi[1] + border, c.bmin[2], g.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                g.tileTris[static_cast<std::size_t>(z) * g.tilesX + x].push_back(t);
    }
}

std::vector<unsigned char> BuildTile(const Soup& soup, const Grid& g, const NavMeshBuildSettings& s, int tx,
                                     int tz) {
    const std::vector<int>& tris = g.tileTris[static_cast<std::size_t>(tz) * g.tilesX + tx];
    if (tris.empty()) return {};
    rcConfig c = g.cfg;
    const float tw = c.tileSize * c.cs;
    c.bmin[0] = g.cfg.bmin[0] + tx * tw - c.borderSize * c.cs;
    c.bmin[2] = g.cfg.bmin[2] + tz * tw - c.borderSize * c.cs;
    c.bmax[0] = g.cfg.bmin[0] + (tx + 1) * tw + c.borderSize * c.cs;
    c.bmax[2] = g.cfg.bmin[2] + (tz + 1) * tw + c.borderSize * c.cs;

    rcContext ctx(false);
    Heightfield hf;
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return {};
    for (int t : tris) {
        const int* tri = &soup.tris[t * 3];
        rcRasterizeTriangle(&ctx, &soup.verts[tri[0] * 3], &soup.verts[tri[1] * 3], &soup.verts[tri[2] * 3],
                            soup.areas[t], *hf.p, c.walkableClimb);
    }
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf.p);

    Compact chf;
    if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf.p, *chf.p)) return {};
    if (chf.p->spanCount == 0) return {};
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf.p)) return {};
    // Layer partitioning: nearly the watershed's polygons at two thirds of its cost.
    if (!rcBuildLayerRegions(&ctx, *chf.p, c.borderSize, c.minRegionArea)) return {};

    Contours cset;
    if (!rcBuildContours(&ctx, *chf.p, c.maxSimplificationError, c.maxEdgeLen, *cset.p)) return {};
    if (cset.p->nconts == 0) return {};
    PolyMesh pm;
    if (!rcBuildPolyMesh(&ctx, *cset.p, c.maxVertsPerPoly, *pm.p)) return {};
    DetailMesh dm;
    if (!rcBuildPolyMeshDetail(&ctx, *pm.p, *chf.p, c.detailSampleDist, c.detailSampleMaxError, *dm.p))
        return {};
    if (pm.p->npolys == 0 || pm.p->nverts >= 0xffff) return {};

    for (int i = 0; i < pm.p->npolys; ++i) {
        if (pm.p->areas[i] == RC_WALKABLE_AREA) pm.p->areas[i] = 0;
        pm.p->flags[i] = kWalkFlag;
    }
    dtNavMeshCreateParams p{};
    p.verts = pm.p->verts;
    p.vertCount = pm.p->nverts;
    p.polys = pm.p->polys;
    p.polyAreas = pm.p->areas;
    p.polyFlags = pm.p->flags;
    p.polyCount = pm.p->npolys;
    p.nvp = pm.p->nvp;
    p.detailMeshes = dm.p->meshes;
    p.detailVerts = dm.p->verts;
    p.detailVertsCount = dm.p->nverts;
    p.detailTris = dm.p->tris;
    p.detailTriCount = dm.p->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pm.p->bmin);
    rcVcopy(p.bmax, pm.p->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return {};
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace

std::shared_ptr<NavMeshData> BuildNavMeshData(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings) {
    if (!(settings.voxelSize > 0.0f) || !(settings.voxelHeight > 0.0f)) {
        Log::Error("Nav-mesh build: voxel sizes must be positive");
        return nullptr;
    }
    Soup soup;
    if (!Gather(sources, settings, soup)) return nullptr;
    Grid grid;
    Layout(soup, settings, grid);

    const int count = grid.tilesX * grid.tilesZ;
    std::vector<std::vector<unsigned char>> tiles(count);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++)
            tiles[i] = BuildTile(soup, grid, settings, i % grid.tilesX, i / grid.tilesX);
    };
    int threads =
        settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, count));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();

    auto data = std::make_shared<NavMeshData>();
    for (auto& t : tiles)
        if (!t.empty()) data->tiles.push_back(std::move(t));
    if (data->tiles.empty()) return nullptr;
    data->origin = {grid.cfg.bmin[0], grid.cfg.bmin[1], grid.cfg.bmin[2]};
    data->tileSize = grid.cfg.tileSize * grid.cfg.cs;
    const unsigned int tileBits = std::min(Log2(NextPow2(static_cast<unsigned int>(count))), 14u);
    data->maxTiles = 1 << tileBits;
    data->maxPolysPerTile = 1 << (22 - tileBits);
    data->agentRadius = settings.agentRadius;
    data->agentHeight = settings.agentHeight;
    data->agentClimb = settings.agentClimb;
    data->bounds.center = {(soup.bmin[0] + soup.bmax[0]) * 0.5f, (soup.bmin[1] + soup.bmax[1]) * 0.5f,
                           (soup.bmin[2] + soup.bmax[2]) * 0.5f};
    data->bounds.extents = {(soup.bmax[0] - soup.bmin[0]) * 0.5f, (soup.bmax[1] - soup.bmin[1]) * 0.5f,
                            (soup.bmax[2] - soup.bmin[2]) * 0.5f};
    return data;
}

}  // namespace engine
