#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Limits = std::numeric_limits<double>;

struct V {
    double x, y, z;
};
inline double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Gauss-Legendre, 5 nodes on [-1, 1].
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                               0.9061798459386640};
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

// Pieces of about a unit: close enough to the curve that the nearest piece brackets the nearest curve
// point for the refinement, and a 2,000-unit road keeps the table in a few thousand pieces.
constexpr double kMinSpacing = 1.0;
constexpr int kMaxPieces = 8192;
constexpr std::uint32_t kChunkPieces = 4;
// The near table covers the curve's box widened by this many world units, in cells of a chunk's length.
constexpr double kNearMargin = 48.0;
constexpr int kMaxNearCells = 1 << 18;
constexpr int kMaxCells = 1 << 20;

}  // namespace

SplineComputer::SplineComputer(const SplineComputer& other) : Component(other) {
    SetPoints(other.points_);
}

void SplineComputer::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ++version_;
    Rebuild();
}

// Uniform Catmull-Rom with mirrored end tangents; t runs over 0..segments.
SplineComputer::DVec SplineComputer::Point(double t, DVec* d1, DVec* d2) const {
    const int segs = static_cast<int>(coef_.size() / 4);
    const int s = static_cast<int>(std::clamp(std::floor(t), 0.0, static_cast<double>(segs - 1)));
    const double u = t - s;
    const DVec* c = &coef_[static_cast<std::size_t>(s) * 4];
    if (d1) {
        *d1 = {c[1].x + u * (2.0 * c[2].x + u * 3.0 * c[3].x), c[1].y + u * (2.0 * c[2].y + u * 3.0 * c[3].y),
               c[1].z + u * (2.0 * c[2].z + u * 3.0 * c[3].z)};
    }
    if (d2)
        *d2 = {2.0 * c[2].x + u * 6.0 * c[3].x, 2.0 * c[2].y + u * 6.0 * c[3].y,
               2.0 * c[2].z + u * 6.0 * c[3].z};
    return {c[0].x + u * (c[1].x + u * (c[2].x + u * c[3].x)),
            c[0].y + u * (c[1].y + u * (c[2].y + u * c[3].y)),
            c[0].z + u * (c[1].z + u * (c[2].z + u * c[3].z))};
}

SplineSample SplineComputer::Evaluate(double percent) const {
    SplineSample out;
    percent = std::clamp(percent, 0.0, 1.0);
    out.percent = percent;
    if (points_.empty()) return out;
    if (points_.size() == 1) {
        out.position = points_[0];
        out.forward = Vector3::forward();
        return out;
    }
    DVec d;
    const DVec p = Point(percent * static_cast<double>(points_.size() - 1), &d, nullptr);
    out.position = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    out.forward = len > 1e-12 ? Vector3{static_cast<float>(d.x / len), static_cast<float>(d.y / len),
                                        static_cast<float>(d.z / len)}
                              : Vector3::forward();
    return out;
}

Vector3 SplineComputer::EvaluatePosition(double percent) const {
    return Evaluate(percent).position;
}

float SplineComputer::CalculateLength(double from, double to) const {
    if (points_.size() < 2) return 0.0f;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to < from) std::swap(from, to);
    const double segs = static_cast<double>(points_.size() - 1);
    const double t0 = from * segs, t1 = to * segs;
    double total = 0.0;
    // Eight Gauss intervals per segment: exact to well under a millimetre on road-like curves.
    constexpr int kSub = 8;
    for (int s = static_cast<int>(std::floor(t0)); s < static_cast<int>(std::ceil(t1)); ++s) {
        for (int k = 0; k < kSub; ++k) {
            const double a = std::max(t0, s + static_cast<double>(k) / kSub);
            const double b = std::min(t1, s + static_cast<double>(k + 1) / kSub);
            if (b <= a) continue;
            const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
            for (int g = 0; g < 5; ++g) {
                DVec d;
                // Evaluate inside the interval so the segment choice at a knot is the right one.
                Point(mid + half * kGaussX[g], &d, nullptr);
                total += kGaussW[g] * half * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            }
        }
    }
    return static_cast<float>(total);
}

void SplineComputer::Rebuild() {
    coef_.clear();
    samples_.clear();
    sampleT_.clear();
    chunks_.clear();
    cellStart_.clear();
    cellChunks_.clear();
    gridW_ = gridH_ = 0;
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;
    const int segs = n - 1;
    auto P = [&](int i) -> DVec {
        if (i < 0)
            return {2.0 * points_[0].x - points_[1].x, 2.0 * points_[0].y - points_[1].y,
                    2.0 * points_[0].z - points_[1].z};
        if (i >= n)
            return {2.0 * points_[n - 1].x - points_[n - 2].x, 2.0 * points_[n - 1].y - points_[n - 2].y,
                    2.0 * points_[n - 1].z - points_[n - 2].z};
        return {points_[i].x, points_[i].y, points_[i].z};
    };
    for (int s = 0; s < segs; ++s) {
        const DVec p0 = P(s - 1), p1 = P(s), p2 = P(s + 1), p3 = P(s + 2);
        auto axis = [](double a0, double a1, double a2, double a3, int k) {
            const double c[4] = {a1, 0.5 * (-a0 + a2), 0.5 * (2.0 * a0 - 5.0 * a1 + 4.0 * a2 - a3),
                                 0.5 * (-a0 + 3.0 * a1 - 3.0 * a2 + a3)};
            return c[k];
        };
        for (int k = 0; k < 4; ++k)
            coef_.push_back({axis(p0.x, p1.x, p2.x, p3.x, k), axis(p0.y, p1.y, p2.y, p3.y, k),
                             axis(p0.z, p1.z, p2.z, p3.z, k)});
    }

    double controlLength = 0.0;
    for (int i = 0; i + 1 < n; ++i) controlLength += Vector3::Distance(points_[i], points_[i + 1]);
    const double spacing = std::max(kMinSpacing, controlLength / kMaxPieces);
    for (int s = 0; s < segs; ++s) {
        const double chord = Vector3::Distance(points_[s], points_[s + 1]);
        const int pieces = std::clamp(static_cast<int>(std::ceil(chord / spacing)), 4, kMaxPieces);
        for (int k = 0; k < pieces; ++k) {
            const double t = s + static_cast<double>(k) / pieces;
            samples_.push_back(Point(t, nullptr, nullptr));
            sampleT_.push_back(t);
        }
    }
    samples_.push_back(Point(static_cast<double>(segs), nullptr, nullptr));
    sampleT_.push_back(static_cast<double>(segs));

    const auto pieceCount = static_cast<std::uint32_t>(samples_.size() - 1);
    double minX = Limits::infinity(), minZ = Limits::infinity();
    double maxX = -Limits::infinity(), maxZ = -Limits::infinity();
    for (std::uint32_t first = 0; first < pieceCount; first += kChunkPieces) {
        Chunk c{samples_[first], samples_[first], first, std::min(first + kChunkPieces, pieceCount)};
        for (std::uint32_t i = first; i <= c.end; ++i) {
            const DVec& p = samples_[i];
            c.lo = {std::min(c.lo.x, p.x), std::min(c.lo.y, p.y), std::min(c.lo.z, p.z)};
            c.hi = {std::max(c.hi.x, p.x), std::max(c.hi.y, p.y), std::max(c.hi.z, p.z)};
        }
        minX = std::min(minX, c.lo.x), maxX = std::max(maxX, c.hi.x);
        minZ = std::min(minZ, c.lo.z), maxZ = std::max(maxZ, c.hi.z);
        chunks_.push_back(c);
    }
    cellSize_ = kChunkPieces * spacing;
    for (;;) {
        gridW_ = static_cast<int>(std::floor((maxX - minX) / cellSize_)) + 1;
        gridH_ = static_cast<int>(std::floor((maxZ - minZ) / cellSize_)) + 1;
        if (static_cast<long long>(gridW_) * gridH_ <= kMaxCells) break;
        cellSize_ *= 2.0;
    }
    invCell_ = 1.0 / cellSize_;
    gridMinX_ = minX;
    gridMinZ_ = minZ;

    // Two passes over the chunks' XZ boxes: count per cell, then fill.
    auto cellRange = [&](const Chunk& c, int& x0, int& x1, int& z0, int& z1) {
        x0 = std::clamp(static_cast<int>((c.lo.x - gridMinX_) * invCell_), 0, gridW_ - 1);
        x1 = std::clamp(static_cast<int>((c.hi.x - gridMinX_) * invCell_), 0, gridW_ - 1);
        z0 = std::clamp(static_cast<int>((c.lo.z - gridMinZ_) * invCell_), 0, gridH_ - 1);
        z1 = std::clamp(static_cast<int>((c.hi.z - gridMinZ_) * invCell_), 0, gridH_ - 1);
    };
    cellStart_.assign(static_cast<std::size_t>(gridW_) * gridH_ + 1, 0);
    for (const Chunk& c : chunks_) {
        int x0, x1, z0, z1;
        cellRange(c, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(z) * gridW_ + x + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellChunks_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t k = 0; k < chunks_.size(); ++k) {
        int x0, x1, z0, z1;
        cellRange(chunks_[k], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cellChunks_[fill[static_cast<std::size_t>(z) * gridW_ + x]++] = k;
    }
    BuildNearTable(kChunkPieces * spacing, kNearMargin);
}

void SplineComputer::BuildNearTable(double cell, double margin) {
    nearReach_.clear();
    nearStart_.clear();
    nearChunks_.clear();
    double minX = Limits::infinity(), minZ = Limits::infinity();
    double maxX = -Limits::infinity(), maxZ = -Limits::infinity();
    for (const Chunk& c : chunks_) {
        minX = std::min(minX, c.lo.x), maxX = std::max(maxX, c.hi.x);
        minZ = std::min(minZ, c.lo.z), maxZ = std::max(maxZ, c.hi.z);
    }
    minX -= margin, minZ -= margin, maxX += margin, maxZ += margin;
    for (;;) {
        nearW_ = static_cast<int>(std::ceil((maxX - minX) / cell));
        nearH_ = static_cast<int>(std::ceil((maxZ - minZ) / cell));
        if (static_cast<long long>(nearW_) * nearH_ <= kMaxNearCells) break;
        cell *= 2.0;
    }
    nearCell_ = cell;
    nearInv_ = 1.0 / cell;
    nearMinX_ = minX;
    nearMinZ_ = minZ;
    const int W = nearW_, H = nearH_;
    const std::size_t cells = static_cast<std::size_t>(W) * H;

    // A sample near each cell, by propagating samples from the cells that hold them (two raster passes).
    // Any sample gives a valid bound: every query in the cell lies within `reach` of it.
    std::vector<std::int32_t> near(cells, -1);
    auto centre = [&](int x, int z) { return std::pair{minX + (x + 0.5) * cell, minZ + (z + 0.5) * cell}; };
    auto dist2 = [&](std::int32_t i, int x, int z) {
        const auto [cx, cz] = centre(x, z);
        const double dx = samples_[i].x - cx, dz = samples_[i].z - cz;
        return dx * dx + dz * dz;
    };
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const int x = static_cast<int>((samples_[i].x - minX) * nearInv_),
                  z = static_cast<int>((samples_[i].z - minZ) * nearInv_);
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
    nearReach_.resize(cells);
    double maxReach = 0.0;
    const auto last = static_cast<std::int32_t>(samples_.size()) - 1;
    for (int z = 0; z < H; ++z)
        for (int x = 0; x < W; ++x) {
            const double x0 = minX + x * cell, z0 = minZ + z * cell;
            const std::int32_t mid = near[static_cast<std::size_t>(z) * W + x];
            double r2 = Limits::infinity();
            for (std::int32_t i = std::max(0, mid - 8); i <= std::min(last, mid + 8); ++i) {
                const DVec& p = samples_[i];
                const double dx = std::max(std::fabs(p.x - x0), std::fabs(p.x - x0 - cell));
                const double dz = std::max(std::fabs(p.z - z0), std::fabs(p.z - z0 - cell));
                r2 = std::min(r2, dx * dx + dz * dz);
            }
            // Cells far from the curve (inside the bends of a winding road's box) keep no list: their
            // lists would be long, and the ring search answers them.
            if (std::sqrt(r2) > margin + 2.0 * cell) r2 = -1.0;
            nearReach_[static_cast<std::size_t>(z) * W + x] = r2;
            maxReach = std::max(maxReach, std::sqrt(std::max(r2, 0.0)));
        }

    // A chunk whose box is farther than the reach from the whole cell cannot hold the nearest point.
    auto boxDist2 = [&](const Chunk& c, int x, int z) {
        const double x0 = minX + x * cell, z0 = minZ + z * cell;
        const double dx = std::max({c.lo.x - (x0 + cell), 0.0, x0 - c.hi.x});
        const double dz = std::max({c.lo.z - (z0 + cell), 0.0, z0 - c.hi.z});
        return dx * dx + dz * dz;
    };
    std::vector<std::pair<double, std::uint32_t>> entries;  // (box distance, chunk) in cell order
    std::vector<std::uint32_t> entryCell;
    std::vector<std::uint32_t> counts(cells + 1, 0);
    auto forEachCandidate = [&](auto&& fn) {
        for (std::uint32_t k = 0; k < chunks_.size(); ++k) {
            const Chunk& c = chunks_[k];
            const int x0 = std::max(0, static_cast<int>(std::floor((c.lo.x - maxReach - minX) * nearInv_)));
            const int x1 =
                std::min(W - 1, static_cast<int>(std::floor((c.hi.x + maxReach - minX) * nearInv_)));
            const int z0 = std::max(0, static_cast<int>(std::floor((c.lo.z - maxReach - minZ) * nearInv_)));
            const int z1 =
                std::min(H - 1, static_cast<int>(std::floor((c.hi.z + maxReach - minZ) * nearInv_)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const std::size_t cellIndex = static_cast<std::size_t>(z) * W + x;
                    const double d2 = boxDist2(c, x, z);
                    if (d2 <= nearReach_[cellIndex]) fn(cellIndex, d2, k);
                }
        }
    };
    forEachCandidate([&](std::size_t cellIndex, double, std::uint32_t) { ++counts[cellIndex + 1]; });
    for (std::size_t c = 1; c <= cells; ++c) counts[c] += counts[c - 1];
    nearStart_ = counts;
    std::vector<std::pair<double, std::uint32_t>> sorted(counts.back());
    forEachCandidate([&](std::size_t cellIndex, double d2, std::uint32_t k) {
        sorted[counts[cellIndex]++] = {d2, k};
    });
    nearChunks_.resize(sorted.size());
    for (std::size_t c = 0; c < cells; ++c) {
        auto first = sorted.begin() + nearStart_[c], end = sorted.begin() + nearStart_[c + 1];
        std::sort(first, end);  // nearest box first, so the first scan prunes the rest
        for (auto it = first; it != end; ++it) nearChunks_[it - sorted.begin()] = it->second;
    }
}

// Newton steps on the squared distance, kept inside [lo, hi]; returns the better of the start and the result.
double SplineComputer::Refine(const DVec& q, double lo, double hi, double t) const {
    double x = t, startDist = -1.0;
    for (int it = 0; it < 4; ++it) {
        DVec d1, d2;
        const DVec p = Point(x, &d1, &d2);
        const V r{p.x - q.x, p.y - q.y, p.z - q.z};
        if (it == 0) startDist = Dot(r, r);
        const V a{d1.x, d1.y, d1.z}, b{d2.x, d2.y, d2.z};
        const double h = Dot(a, a) + Dot(r, b);
        if (!(h > 0.0)) break;
        const double next = std::clamp(x - Dot(r, a) / h, lo, hi);
        const double step = next - x;
        x = next;
        if (std::fabs(step) < 1e-8) break;  // quadratic convergence: the step just taken is exact to ~1e-16
    }
    const DVec p = Point(x, nullptr, nullptr);
    const V r{p.x - q.x, p.y - q.y, p.z - q.z};
    return Dot(r, r) <= startDist ? x : t;
}

double SplineComputer::Project(Vector3 position) const {
    if (samples_.size() < 2) return 0.0;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return 0.0;
    const DVec q{position.x, position.y, position.z};
    auto cellOf = [](double v, int count) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(count - 1)));
    };
    const int cx = cellOf((q.x - gridMinX_) * invCell_, gridW_);
    const int cz = cellOf((q.z - gridMinZ_) * invCell_, gridH_);

    double best = Limits::infinity();  // squared distance to the nearest piece scanned so far
    int bestPiece = -1;
    double bestF = 0.0;
    auto scan = [&](const Chunk& c) {
        for (std::uint32_t i = c.first; i < c.end; ++i) {
            const DVec& a = samples_[i];
            const DVec& b = samples_[i + 1];
            const V ab{b.x - a.x, b.y - a.y, b.z - a.z};
            const V aq{q.x - a.x, q.y - a.y, q.z - a.z};
            const double len2 = Dot(ab, ab);
            const double f = std::clamp(len2 > 0.0 ? Dot(aq, ab) / len2 : 0.0, 0.0, 1.0);
            const V d{aq.x - ab.x * f, aq.y - ab.y * f, aq.z - ab.z * f};
            const double d2 = Dot(d, d);
            if (d2 < best) {
                best = d2;
                bestPiece = static_cast<int>(i);
                bestF = f;
            }
        }
    };

    // Near the curve: the cell's own list settles it, unless the query sits far above or below.
    const double nx = std::floor((q.x - nearMinX_) * nearInv_), nz = std::floor((q.z - nearMinZ_) * nearInv_);
    if (nx >= 0.0 && nz >= 0.0 && nx < nearW_ && nz < nearH_) {
        const std::size_t cell = static_cast<std::size_t>(nz) * nearW_ + static_cast<std::size_t>(nx);
        for (std::uint32_t k = nearStart_[cell], e = nearStart_[cell + 1]; k < e; ++k) {
            const Chunk& c = chunks_[nearChunks_[k]];
            const double dx = std::max({c.lo.x - q.x, 0.0, q.x - c.hi.x});
            const double dy = std::max({c.lo.y - q.y, 0.0, q.y - c.hi.y});
            const double dz = std::max({c.lo.z - q.z, 0.0, q.z - c.hi.z});
            if (dx * dx + dy * dy + dz * dz < best) scan(c);
        }
        if (best <= nearReach_[cell]) return Finish(q, bestPiece, bestF);
        best = Limits::infinity();
    }

    // Gather chunks by rings of cells with a lower bound (box distance) and an upper bound (one of their
    // samples), until no unvisited cell can hold anything nearer; then scan them nearest box first.
    struct Candidate {
        double lb;
        std::uint32_t id;
    };
    constexpr int kMaxCandidates = 64;
    Candidate cand[kMaxCandidates];
    int count = 0;
    double upper = Limits::infinity();
    auto visit = [&](int x, int z) {
        const std::size_t cell = static_cast<std::size_t>(z) * gridW_ + x;
        for (std::uint32_t k = cellStart_[cell], e = cellStart_[cell + 1]; k < e; ++k) {
            const std::uint32_t id = cellChunks_[k];
            const Chunk& c = chunks_[id];
            const double dx = std::max({c.lo.x - q.x, 0.0, q.x - c.hi.x});
            const double dy = std::max({c.lo.y - q.y, 0.0, q.y - c.hi.y});
            const double dz = std::max({c.lo.z - q.z, 0.0, q.z - c.hi.z});
            const double lb = dx * dx + dy * dy + dz * dz;
            if (lb >= upper) continue;
            const DVec& m = samples_[(c.first + c.end) / 2];
            const V d{m.x - q.x, m.y - q.y, m.z - q.z};
            upper = std::min(upper, Dot(d, d));
            if (count < kMaxCandidates) {
                cand[count++] = {lb, id};
            } else {
                scan(c);
                upper = std::min(upper, best);
            }
        }
    };
    for (int r = 0;; ++r) {
        const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
        if (r == 0) {
            visit(cx, cz);
        } else {
            for (int x = std::max(x0, 0); x <= std::min(x1, gridW_ - 1); ++x) {
                if (z0 >= 0) visit(x, z0);
                if (z1 < gridH_) visit(x, z1);
            }
            for (int z = std::max(z0 + 1, 0); z <= std::min(z1 - 1, gridH_ - 1); ++z) {
                if (x0 >= 0) visit(x0, z);
                if (x1 < gridW_) visit(x1, z);
            }
        }
        double bound = Limits::infinity();
        if (x0 > 0) bound = std::min(bound, q.x - (gridMinX_ + x0 * cellSize_));
        if (x1 < gridW_ - 1) bound = std::min(bound, gridMinX_ + (x1 + 1) * cellSize_ - q.x);
        if (z0 > 0) bound = std::min(bound, q.z - (gridMinZ_ + z0 * cellSize_));
        if (z1 < gridH_ - 1) bound = std::min(bound, gridMinZ_ + (z1 + 1) * cellSize_ - q.z);
        if (bound == Limits::infinity()) break;  // the whole grid is visited
        if (bound > 0.0 && upper <= bound * bound) break;
    }
    std::sort(cand, cand + count, [](const Candidate& a, const Candidate& b) {
        return a.lb != b.lb ? a.lb < b.lb : a.id < b.id;
    });
    for (int k = 0; k < count; ++k) {
        if (cand[k].lb >= best) break;
        if (k > 0 && cand[k].id == cand[k - 1].id) continue;  // a chunk listed in several cells
        scan(chunks_[cand[k].id]);
    }

    return Finish(q, bestPiece, bestF);
}

// From the nearest polyline point to the nearest curve point, within the pieces around it.
double SplineComputer::Finish(const DVec& q, int piece, double f) const {
    const double ta = sampleT_[piece], tb = sampleT_[piece + 1];
    const double lo = piece > 0 ? sampleT_[piece - 1] : 0.0;
    const double hi = piece + 2 < static_cast<int>(sampleT_.size()) ? sampleT_[piece + 2] : sampleT_.back();
    const double t = Refine(q, lo, hi, ta + (tb - ta) * f);
    return std::clamp(t / sampleT_.back(), 0.0, 1.0);
}

void SplineComputer::Project(Vector3 position, SplineSample& result) const {
    result = Evaluate(Project(position));
}

// ---------------------------------------------------------------------------------------------

const SplineSample& SplineProjector::result() const {
    const SplineComputer* s = spline.get();
    if (!s) {
        valid_ = false;
        projectedOn_ = nullptr;
        result_ = {};
        return result_;
    }
    const std::uint32_t tv = transform()->version();
    if (!valid_ || projectedOn_ != s || splineVersion_ != s->version() || transformVersion_ != tv) {
        s->Project(transform()->position(), result_);
        projectedOn_ = s;
        splineVersion_ = s->version();
        transformVersion_ = tv;
        valid_ = true;
    }
    return result_;
}

}  // namespace engine
