#include "platform/spline/detail/NearTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::detail {

namespace {

constexpr int kMaxNearCells = 1 << 18;

}  // namespace

void NearTable::Clear() {
    reach_.clear();
    start_.clear();
    chunks_.clear();
}

void NearTable::Build(const SplinePolyline& line, double cell, double margin) {
    Clear();
    const SplineBox& bounds = line.bounds();
    const double minX = bounds.lo.x - margin, minZ = bounds.lo.z - margin;
    const double maxX = bounds.hi.x + margin, maxZ = bounds.hi.z + margin;
    for (;;) {
        width_ = static_cast<int>(std::ceil((maxX - minX) / cell));
        height_ = static_cast<int>(std::ceil((maxZ - minZ) / cell));
        if (static_cast<long long>(width_) * height_ <= kMaxNearCells) break;
        cell *= 2.0;
    }
    cell_ = cell;
    inv_ = 1.0 / cell;
    minX_ = minX;
    minZ_ = minZ;
    FindReach(line, margin);
    ListChunks(line);
}

// A sample near each cell, by propagating samples from the cells that hold them (two raster passes).
// Any sample gives a valid bound: every query in the cell lies within `reach` of it.
void NearTable::FindReach(const SplinePolyline& line, double margin) {
    const std::vector<DVec>& samples = line.samples();
    const int W = width_, H = height_;
    const double minX = minX_, minZ = minZ_, cell = cell_;
    const std::size_t cells = static_cast<std::size_t>(W) * H;
    std::vector<std::int32_t> near(cells, -1);
    auto centre = [&](int x, int z) { return std::pair{minX + (x + 0.5) * cell, minZ + (z + 0.5) * cell}; };
    auto dist2 = [&](std::int32_t i, int x, int z) {
        const auto [cx, cz] = centre(x, z);
        const double dx = samples[i].x - cx, dz = samples[i].z - cz;
        return dx * dx + dz * dz;
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = static_cast<int>((samples[i].x - minX) * inv_),
                  z = static_cast<int>((samples[i].z - minZ) * inv_);
        const std::size_t c = static_cast<std::size_t>(std::clamp(z, 0, H - 1)) * W + std::clamp(x, 0, W - 1);
        if (near[c] < 0 || dist2(static_cast<std::int32_t>(i), c % W, c / W) < dist2(near[c], c % W, c / W))
            near[c] = static_cast<std::int32_t>(i);
    }
    auto relax = [&](int x, int z, int nx, int nz) {
        if (nx < 0 || nz < 0 || nx >= W || nz >= H) return;
        const std::int32_t cand = near[static_cast<std::size_t>(nz) * W + nx];
        std::int32_t& mine = near[static_cast<std::size_t>(z) * W + x];
        if (cand >= 0 && (mine < 0 || dist2(cand, x, z) < dist2(mine, x, z))) mine = cand;
    };
    for (int z = 0; z < H; ++z) {
        for (int x = 0; x < W; ++x)
            relax(x, z, x - 1, z), relax(x, z, x, z - 1), relax(x, z, x - 1, z - 1),
                relax(x, z, x + 1, z - 1);
        for (int x = W - 1; x >= 0; --x) relax(x, z, x + 1, z);
    }
    for (int z = H - 1; z >= 0; --z) {
        for (int x = W - 1; x >= 0; --x)
            relax(x, z, x + 1, z), relax(x, z, x, z + 1), relax(x, z, x + 1, z + 1),
                relax(x, z, x - 1, z + 1);
        for (int x = 0; x < W; ++x) relax(x, z, x - 1, z);
    }
    // The reach: the farthest corner of the cell from the best sample around the propagated one.
    reach_.resize(cells);
    const auto last = static_cast<std::int32_t>(samples.size()) - 1;
    for (int z = 0; z < H; ++z)
        for (int x = 0; x < W; ++x) {
            const double x0 = minX + x * cell, z0 = minZ + z * cell;
            const std::int32_t mid = near[static_cast<std::size_t>(z) * W + x];
            double r2 = std::numeric_limits<double>::infinity();
            for (std::int32_t i = std::max(0, mid - 8); i <= std::min(last, mid + 8); ++i) {
                const DVec& p = samples[i];
                const double dx = std::max(std::fabs(p.x - x0), std::fabs(p.x - x0 - cell));
                const double dz = std::max(std::fabs(p.z - z0), std::fabs(p.z - z0 - cell));
                r2 = std::min(r2, dx * dx + dz * dz);
            }
            // Cells far from the curve (inside the bends of a winding road's box) keep no list: their
            // lists would be long, and the ring search answers them.
            if (std::sqrt(r2) > margin + 2.0 * cell) r2 = -1.0;
            reach_[static_cast<std::size_t>(z) * W + x] = r2;
        }
}

// A chunk whose box is farther than the reach from the whole cell cannot hold the nearest point.
void NearTable::ListChunks(const SplinePolyline& line) {
    const std::vector<SplineChunk>& chunks = line.chunks();
    const int W = width_, H = height_;
    const double minX = minX_, minZ = minZ_, cell = cell_;
    const std::size_t cells = static_cast<std::size_t>(W) * H;
    double maxReach = 0.0;
    for (double r2 : reach_) maxReach = std::max(maxReach, std::sqrt(std::max(r2, 0.0)));
    // The cell's column, level with the box: only XZ counts.
    auto cellDist2 = [&](const SplineChunk& c, int x, int z) {
        const double x0 = minX + x * cell, z0 = minZ + z * cell;
        return BoxDistance2(c.box, {{x0, c.box.lo.y, z0}, {x0 + cell, c.box.hi.y, z0 + cell}});
    };
    std::vector<std::uint32_t> counts(cells + 1, 0);
    auto forEachCandidate = [&](auto&& fn) {
        for (std::uint32_t k = 0; k < chunks.size(); ++k) {
            const SplineChunk& c = chunks[k];
            const int x0 = std::max(0, static_cast<int>(std::floor((c.box.lo.x - maxReach - minX) * inv_)));
            const int x1 =
                std::min(W - 1, static_cast<int>(std::floor((c.box.hi.x + maxReach - minX) * inv_)));
            const int z0 = std::max(0, static_cast<int>(std::floor((c.box.lo.z - maxReach - minZ) * inv_)));
            const int z1 =
                std::min(H - 1, static_cast<int>(std::floor((c.box.hi.z + maxReach - minZ) * inv_)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const std::size_t cellIndex = static_cast<std::size_t>(z) * W + x;
                    const double d2 = cellDist2(c, x, z);
                    if (d2 <= reach_[cellIndex]) fn(cellIndex, d2, k);
                }
        }
    };
    forEachCandidate([&](std::size_t cellIndex, double, std::uint32_t) { ++counts[cellIndex + 1]; });
    for (std::size_t c = 1; c <= cells; ++c) counts[c] += counts[c - 1];
    start_ = counts;
    std::vector<std::pair<double, std::uint32_t>> sorted(
        counts.back());  // (box distance, chunk) in cell order
    forEachCandidate([&](std::size_t cellIndex, double d2, std::uint32_t k) {
        sorted[counts[cellIndex]++] = {d2, k};
    });
    chunks_.resize(sorted.size());
    for (std::size_t c = 0; c < cells; ++c) {
        auto first = sorted.begin() + start_[c], end = sorted.begin() + start_[c + 1];
        std::sort(first, end);  // nearest box first, so the first scan prunes the rest
        for (auto it = first; it != end; ++it) chunks_[it - sorted.begin()] = it->second;
    }
}

}  // namespace engine::detail
