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
inline V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Gauss-Legendre, 5 nodes on [-1, 1].
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

// Dense enough that the polyline stays within a few hundredths of a unit of a road's curve, and that a
// 2,000-unit road keeps the table in a few thousand pieces.
constexpr double kMinSpacing = 0.5;
constexpr int kMaxPieces = 16384;
constexpr int kMaxCells = 1 << 20;

}  // namespace

SplineComputer::SplineComputer(const SplineComputer& other) : Component(other) { SetPoints(other.points_); }

void SplineComputer::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ++version_;
    Rebuild();
}

// Uniform Catmull-Rom with mirrored end tangents; t runs over 0..segments.
SplineComputer::DVec SplineComputer::Point(double t, DVec* d1, DVec* d2) const {
    const int n = static_cast<int>(points_.size());
    auto P = [&](int i) -> DVec {
        if (i < 0) {
            const Vector3 a = points_[0], b = points_[1];
            return {2.0 * a.x - b.x, 2.0 * a.y - b.y, 2.0 * a.z - b.z};
        }
        if (i >= n) {
            const Vector3 a = points_[n - 1], b = points_[n - 2];
            return {2.0 * a.x - b.x, 2.0 * a.y - b.y, 2.0 * a.z - b.z};
        }
        const Vector3 p = points_[i];
        return {p.x, p.y, p.z};
    };
    const int segs = n - 1;
    int s = static_cast<int>(std::floor(t));
    s = std::clamp(s, 0, segs - 1);
    const double u = t - s;
    const DVec p0 = P(s - 1), p1 = P(s), p2 = P(s + 1), p3 = P(s + 2);
    auto axis = [&](double a0, double a1, double a2, double a3, double& v, double& dv, double& ddv) {
        const double c1 = -a0 + a2;
        const double c2 = 2.0 * a0 - 5.0 * a1 + 4.0 * a2 - a3;
        const double c3 = -a0 + 3.0 * a1 - 3.0 * a2 + a3;
        v = 0.5 * (2.0 * a1 + u * (c1 + u * (c2 + u * c3)));
        dv = 0.5 * (c1 + u * (2.0 * c2 + u * 3.0 * c3));
        ddv = 0.5 * (2.0 * c2 + u * 6.0 * c3);
    };
    DVec v, dv, ddv;
    axis(p0.x, p1.x, p2.x, p3.x, v.x, dv.x, ddv.x);
    axis(p0.y, p1.y, p2.y, p3.y, v.y, dv.y, ddv.y);
    axis(p0.z, p1.z, p2.z, p3.z, v.z, dv.z, ddv.z);
    if (d1) *d1 = dv;
    if (d2) *d2 = ddv;
    return v;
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

Vector3 SplineComputer::EvaluatePosition(double percent) const { return Evaluate(percent).position; }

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
    samples_.clear();
    sampleT_.clear();
    cellStart_.clear();
    cellPieces_.clear();
    gridW_ = gridH_ = 0;
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;
    const int segs = n - 1;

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

    double minX = Limits::infinity(), minZ = Limits::infinity();
    double maxX = -Limits::infinity(), maxZ = -Limits::infinity();
    for (const DVec& p : samples_) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    cellSize_ = 4.0 * spacing;
    for (;;) {
        gridW_ = static_cast<int>(std::floor((maxX - minX) / cellSize_)) + 1;
        gridH_ = static_cast<int>(std::floor((maxZ - minZ) / cellSize_)) + 1;
        if (static_cast<long long>(gridW_) * gridH_ <= kMaxCells) break;
        cellSize_ *= 2.0;
    }
    invCell_ = 1.0 / cellSize_;
    gridMinX_ = minX;
    gridMinZ_ = minZ;

    // Two passes over the pieces' XZ boxes: count per cell, then fill.
    const int pieceCount = static_cast<int>(samples_.size()) - 1;
    auto cellRange = [&](int i, int& x0, int& x1, int& z0, int& z1) {
        const DVec a = samples_[i], b = samples_[i + 1];
        x0 = std::clamp(static_cast<int>((std::min(a.x, b.x) - gridMinX_) * invCell_), 0, gridW_ - 1);
        x1 = std::clamp(static_cast<int>((std::max(a.x, b.x) - gridMinX_) * invCell_), 0, gridW_ - 1);
        z0 = std::clamp(static_cast<int>((std::min(a.z, b.z) - gridMinZ_) * invCell_), 0, gridH_ - 1);
        z1 = std::clamp(static_cast<int>((std::max(a.z, b.z) - gridMinZ_) * invCell_), 0, gridH_ - 1);
    };
    cellStart_.assign(static_cast<std::size_t>(gridW_) * gridH_ + 1, 0);
    for (int i = 0; i < pieceCount; ++i) {
        int x0, x1, z0, z1;
        cellRange(i, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(z) * gridW_ + x + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellPieces_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < pieceCount; ++i) {
        int x0, x1, z0, z1;
        cellRange(i, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cellPieces_[fill[static_cast<std::size_t>(z) * gridW_ + x]++] = static_cast<std::uint32_t>(i);
    }
}

// Newton steps on the squared distance, kept inside [lo, hi]; returns the better of the start and the result.
double SplineComputer::Refine(const DVec& q, double lo, double hi, double t) const {
    auto distSq = [&](double at) {
        const DVec p = Point(at, nullptr, nullptr);
        const V d = Sub({p.x, p.y, p.z}, {q.x, q.y, q.z});
        return Dot(d, d);
    };
    double x = t;
    for (int it = 0; it < 6; ++it) {
        DVec d1, d2;
        const DVec p = Point(x, &d1, &d2);
        const V r = Sub({p.x, p.y, p.z}, {q.x, q.y, q.z});
        const V a{d1.x, d1.y, d1.z}, b{d2.x, d2.y, d2.z};
        const double g = Dot(r, a);
        const double h = Dot(a, a) + Dot(r, b);
        if (!(h > 0.0)) break;
        const double next = std::clamp(x - g / h, lo, hi);
        const double step = next - x;
        x = next;
        if (std::fabs(step) < 1e-13) break;
    }
    return distSq(x) <= distSq(t) ? x : t;
}

double SplineComputer::Project(Vector3 position) const {
    if (samples_.size() < 2) return 0.0;
    const DVec q{position.x, position.y, position.z};
    auto cellOf = [](double v, int count) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(count - 1)));
    };
    const int cx = cellOf((q.x - gridMinX_) * invCell_, gridW_);
    const int cz = cellOf((q.z - gridMinZ_) * invCell_, gridH_);

    double best = Limits::infinity();
    int bestPiece = -1;
    double bestF = 0.0;
    auto visit = [&](int x, int z) {
        const std::size_t c = static_cast<std::size_t>(z) * gridW_ + x;
        for (std::uint32_t k = cellStart_[c], e = cellStart_[c + 1]; k < e; ++k) {
            const std::uint32_t i = cellPieces_[k];
            const DVec& a = samples_[i];
            const DVec& b = samples_[i + 1];
            const V ab{b.x - a.x, b.y - a.y, b.z - a.z};
            const V aq{q.x - a.x, q.y - a.y, q.z - a.z};
            const double len2 = Dot(ab, ab);
            double f = len2 > 0.0 ? Dot(aq, ab) / len2 : 0.0;
            f = std::clamp(f, 0.0, 1.0);
            const V d{aq.x - ab.x * f, aq.y - ab.y * f, aq.z - ab.z * f};
            const double d2 = Dot(d, d);
            if (d2 < best) {
                best = d2;
                bestPiece = static_cast<int>(i);
                bestF = f;
            }
        }
    };

    // Rings of cells around the query's cell, until no unvisited cell can hold anything nearer.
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
        if (bestPiece >= 0 && bound > 0.0 && best <= bound * bound) break;
    }

    const double ta = sampleT_[bestPiece], tb = sampleT_[bestPiece + 1];
    const double t0 = ta + (tb - ta) * bestF;
    const double lo = bestPiece > 0 ? sampleT_[bestPiece - 1] : 0.0;
    const double hi = bestPiece + 2 < static_cast<int>(sampleT_.size()) ? sampleT_[bestPiece + 2] : sampleT_.back();
    const double t = Refine(q, lo, hi, t0);
    return std::clamp(t / sampleT_.back(), 0.0, 1.0);
}

void SplineComputer::Project(Vector3 position, SplineSample& result) const { result = Evaluate(Project(position)); }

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
