#pragma once
// The fine spatial index of the spline, near the curve: a uniform XZ grid whose cells list (at build time)
// every chunk that can hold the nearest point of a query in the cell, as long as the answer is within the
// cell's reach. Far from the curve a cell lists nothing and the coarse grid answers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/spline/detail/SplinePolyline.h"

namespace engine::detail {

class NearTable {
public:
    /// Covers the polyline's box widened by `margin` world units, in cells of `cell` world units (doubled
    /// until the table is small enough). [Limit: cell > 0, margin >= 0]
    void Build(const SplinePolyline& line, double cell, double margin);
    void Clear();

    /// The cell holding world (x, z), or -1 outside the table.
    int CellAt(double x, double z) const;
    /// Squared distance within which a cell's list holds the answer; negative: the list is empty.
    double reach2(int cell) const { return reach_[static_cast<std::size_t>(cell)]; }
    /// The cell's chunks (indices into the polyline's), nearest box first.
    std::span<const std::uint32_t> ChunksIn(int cell) const;

private:
    void FindReach(const SplinePolyline& line, double margin);
    void ListChunks(const SplinePolyline& line);

    double minX_ = 0, minZ_ = 0, cell_ = 1, inv_ = 1;
    int width_ = 0, height_ = 0;
    std::vector<double> reach_;  // squared distance per cell
    std::vector<std::uint32_t> start_, chunks_;
};

inline int NearTable::CellAt(double x, double z) const {
    const double nx = std::floor((x - minX_) * inv_), nz = std::floor((z - minZ_) * inv_);
    if (!(nx >= 0.0 && nz >= 0.0 && nx < width_ && nz < height_)) return -1;
    return static_cast<int>(static_cast<std::size_t>(nz) * width_ + static_cast<std::size_t>(nx));
}

inline std::span<const std::uint32_t> NearTable::ChunksIn(int cell) const {
    const auto c = static_cast<std::size_t>(cell);
    return {chunks_.data() + start_[c], chunks_.data() + start_[c + 1]};
}

}  // namespace engine::detail
