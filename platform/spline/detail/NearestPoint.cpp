#include "platform/spline/detail/NearestPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

using Limits = std::numeric_limits<double>;

/// The nearest polyline point found so far: its piece and its fraction along it.
struct Nearest {
    double d2 = Limits::infinity();
    int piece = -1;
    double f = 0.0;
};

class Search {
public:
    Search(const SplineCurve& curve, const SplinePolyline& line, const ChunkGrid& grid, const NearTable& near,
           const DVec& q)
        : curve_(curve), line_(line), grid_(grid), near_(near), q_(q) {}

    double Run() {
        if (SearchNearTable()) return Finish();
        best_ = {};  // not settled near the curve: the ring search starts afresh
        SearchRings();
        return Finish();
    }

private:
    void Scan(const SplineChunk& c);
    bool SearchNearTable();
    void SearchRings();
    double Refine(double lo, double hi, double t) const;
    double Finish() const;

    const SplineCurve& curve_;
    const SplinePolyline& line_;
    const ChunkGrid& grid_;
    const NearTable& near_;
    const DVec q_;
    Nearest best_;
};

void Search::Scan(const SplineChunk& c) {
    const std::vector<DVec>& samples = line_.samples();
    for (std::uint32_t i = c.first; i < c.end; ++i) {
        const DVec& a = samples[i];
        const DVec& b = samples[i + 1];
        const DVec ab = b - a;
        const DVec aq = q_ - a;
        const double len2 = Dot(ab, ab);
        const double f = std::clamp(len2 > 0.0 ? Dot(aq, ab) / len2 : 0.0, 0.0, 1.0);
        const DVec d{aq.x - ab.x * f, aq.y - ab.y * f, aq.z - ab.z * f};
        const double d2 = Dot(d, d);
        if (d2 < best_.d2) best_ = {d2, static_cast<int>(i), f};
    }
}

// Near the curve: the cell's own list settles it, unless the query sits far above or below.
bool Search::SearchNearTable() {
    const int cell = near_.CellAt(q_.x, q_.z);
    if (cell < 0) return false;
    for (std::uint32_t k : near_.ChunksIn(cell)) {
        const SplineChunk& c = line_.chunks()[k];
        if (BoxDistance2(c.box, {q_, q_}) < best_.d2) Scan(c);
    }
    return best_.d2 <= near_.reach2(cell);
}

// Gather chunks by rings of cells with a lower bound (box distance) and an upper bound (one of their
// samples), until no unvisited cell can hold anything nearer; then scan them nearest box first.
void Search::SearchRings() {
    struct Candidate {
        double lb;
        std::uint32_t id;
    };
    constexpr int kMaxCandidates = 64;
    Candidate cand[kMaxCandidates];
    int count = 0;
    double upper = Limits::infinity();
    const std::vector<SplineChunk>& chunks = line_.chunks();
    auto visit = [&](int x, int z) {
        for (std::uint32_t id : grid_.ChunksIn(x, z)) {
            const SplineChunk& c = chunks[id];
            const double lb = BoxDistance2(c.box, {q_, q_});
            if (lb >= upper) continue;
            const DVec d = line_.samples()[(c.first + c.end) / 2] - q_;
            upper = std::min(upper, Dot(d, d));
            if (count < kMaxCandidates) {
                cand[count++] = {lb, id};
            } else {
                Scan(c);
                upper = std::min(upper, best_.d2);
            }
        }
    };
    const int W = grid_.width(), H = grid_.height();
    const double cellSize = grid_.cellSize();
    const int cx = grid_.ColumnOf(q_.x), cz = grid_.RowOf(q_.z);
    for (int r = 0;; ++r) {
        const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
        if (r == 0) {
            visit(cx, cz);
        } else {
            for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x) {
                if (z0 >= 0) visit(x, z0);
                if (z1 < H) visit(x, z1);
            }
            for (int z = std::max(z0 + 1, 0); z <= std::min(z1 - 1, H - 1); ++z) {
                if (x0 >= 0) visit(x0, z);
                if (x1 < W) visit(x1, z);
            }
        }
        double bound = Limits::infinity();
        if (x0 > 0) bound = std::min(bound, q_.x - (grid_.minX() + x0 * cellSize));
        if (x1 < W - 1) bound = std::min(bound, grid_.minX() + (x1 + 1) * cellSize - q_.x);
        if (z0 > 0) bound = std::min(bound, q_.z - (grid_.minZ() + z0 * cellSize));
        if (z1 < H - 1) bound = std::min(bound, grid_.minZ() + (z1 + 1) * cellSize - q_.z);
        if (bound == Limits::infinity()) break;  // the whole grid is visited
        if (bound > 0.0 && upper <= bound * bound) break;
    }
    std::sort(cand, cand + count, [](const Candidate& a, const Candidate& b) {
        return a.lb != b.lb ? a.lb < b.lb : a.id < b.id;
    });
    for (int k = 0; k < count; ++k) {
        if (cand[k].lb >= best_.d2) break;
        if (k > 0 && cand[k].id == cand[k - 1].id) continue;  // a chunk listed in several cells
        Scan(chunks[cand[k].id]);
    }
}

// Newton steps on the squared distance, kept inside [lo, hi]; returns the better of the start and the result.
double Search::Refine(double lo, double hi, double t) const {
    double x = t, startDist = -1.0;
    for (int it = 0; it < 4; ++it) {
        DVec d1, d2;
        const DVec r = curve_.Point(x, &d1, &d2) - q_;
        if (it == 0) startDist = Dot(r, r);
        const double h = Dot(d1, d1) + Dot(r, d2);
        if (!(h > 0.0)) break;
        const double next = std::clamp(x - Dot(r, d1) / h, lo, hi);
        const double step = next - x;
        x = next;
        if (std::fabs(step) < 1e-8) break;  // quadratic convergence: the step just taken is exact to ~1e-16
    }
    const DVec r = curve_.Point(x) - q_;
    return Dot(r, r) <= startDist ? x : t;
}

// From the nearest polyline point to the nearest curve point, within the pieces around it.
double Search::Finish() const {
    const std::vector<double>& sampleT = line_.sampleT();
    const int piece = best_.piece;
    const double ta = sampleT[piece], tb = sampleT[piece + 1];
    const double lo = piece > 0 ? sampleT[piece - 1] : 0.0;
    const double hi = piece + 2 < static_cast<int>(sampleT.size()) ? sampleT[piece + 2] : sampleT.back();
    const double t = Refine(lo, hi, ta + (tb - ta) * best_.f);
    return std::clamp(t / sampleT.back(), 0.0, 1.0);
}

}  // namespace

double NearestPercent(const SplineCurve& curve, const SplinePolyline& line, const ChunkGrid& grid,
                      const NearTable& near, const DVec& q) {
    return Search(curve, line, grid, near, q).Run();
}

}  // namespace engine::detail
