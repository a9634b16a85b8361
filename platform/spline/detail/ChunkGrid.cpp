#include "platform/spline/detail/ChunkGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr int kMaxCells = 1 << 20;

}  // namespace

void ChunkGrid::Clear() {
    cellStart_.clear();
    cellChunks_.clear();
    width_ = height_ = 0;
}

void ChunkGrid::Build(const SplinePolyline& line, double cell) {
    Clear();
    const SplineBox& bounds = line.bounds();
    cellSize_ = cell;
    for (;;) {
        width_ = static_cast<int>(std::floor((bounds.hi.x - bounds.lo.x) / cellSize_)) + 1;
        height_ = static_cast<int>(std::floor((bounds.hi.z - bounds.lo.z) / cellSize_)) + 1;
        if (static_cast<long long>(width_) * height_ <= kMaxCells) break;
        cellSize_ *= 2.0;
    }
    invCell_ = 1.0 / cellSize_;
    minX_ = bounds.lo.x;
    minZ_ = bounds.lo.z;

    // Two passes over the chunks' XZ boxes: count per cell, then fill.
    const std::vector<SplineChunk>& chunks = line.chunks();
    auto cellRange = [&](const SplineChunk& c, int& x0, int& x1, int& z0, int& z1) {
        x0 = std::clamp(static_cast<int>((c.box.lo.x - minX_) * invCell_), 0, width_ - 1);
        x1 = std::clamp(static_cast<int>((c.box.hi.x - minX_) * invCell_), 0, width_ - 1);
        z0 = std::clamp(static_cast<int>((c.box.lo.z - minZ_) * invCell_), 0, height_ - 1);
        z1 = std::clamp(static_cast<int>((c.box.hi.z - minZ_) * invCell_), 0, height_ - 1);
    };
    cellStart_.assign(static_cast<std::size_t>(width_) * height_ + 1, 0);
    for (const SplineChunk& c : chunks) {
        int x0, x1, z0, z1;
        cellRange(c, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(z) * width_ + x + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellChunks_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t k = 0; k < chunks.size(); ++k) {
        int x0, x1, z0, z1;
        cellRange(chunks[k], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cellChunks_[fill[static_cast<std::size_t>(z) * width_ + x]++] = k;
    }
}

}  // namespace engine::detail
