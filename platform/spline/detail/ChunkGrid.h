#pragma once
// The coarse spatial index of the spline: a uniform XZ grid over the polyline's box whose cells list the
// chunks whose boxes reach into them. The nearest-point search walks it in rings of cells.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/spline/detail/SplinePolyline.h"

namespace engine::detail {

class ChunkGrid {
public:
    /// Cells of `cell` world units, doubled until the grid is small enough. [Limit: cell > 0]
    void Build(const SplinePolyline& line, double cell);
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    double minX() const { return minX_; }
    double minZ() const { return minZ_; }
    double cellSize() const { return cellSize_; }
    /// Column and row of the cell holding world x (z), clamped into the grid.
    int ColumnOf(double x) const { return Clamped((x - minX_) * invCell_, width_); }
    int RowOf(double z) const { return Clamped((z - minZ_) * invCell_, height_); }
    /// The chunks (indices into the polyline's) reaching into a cell of the grid.
    std::span<const std::uint32_t> ChunksIn(int x, int z) const;

private:
    static int Clamped(double v, int count) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(count - 1)));
    }

    double minX_ = 0, minZ_ = 0, cellSize_ = 1, invCell_ = 1;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> cellStart_;  // width_ * height_ + 1 offsets into cellChunks_
    std::vector<std::uint32_t> cellChunks_;
};

inline std::span<const std::uint32_t> ChunkGrid::ChunksIn(int x, int z) const {
    const std::size_t cell = static_cast<std::size_t>(z) * width_ + x;
    return {cellChunks_.data() + cellStart_[cell], cellChunks_.data() + cellStart_[cell + 1]};
}

}  // namespace engine::detail
