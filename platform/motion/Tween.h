#pragma once
// The tween library: moves a transform along a path of waypoints or scales it to a vector, with an ease
// (quadratic ease-out unless told otherwise) and a completion callback.
//
//   Tween::MovePath(coin, {p0, m, m, target}, 0.5f, PathType::CatmullRom, 10);
//   Tween::ScaleTo(coin, {0.5f, 0.5f, 0.5f}, 0.3f);
//   Tween::Kill(coin);  // both stop where they are, no callbacks
//
// Timing (seconds of scaled game time):
// - Tweens advance in the frame update of a driver component, "[TweenDriver]", that Prepare or else the first
//   tween puts in the persistent scene; its order among other components' updates is not defined.
// - A tween starts up lazily at its first update: it reads its start value then (the path takes the
//   target's world position as its first point unless the first waypoint already is that position) and
//   advances by that frame's whole delta. A tween created after the driver ran this frame starts next frame.
// - A frame delta of 0 (time scale 0) skips the update: no progress and no start-up.
// - At the end the target sits exactly on the end value, then the completion callback runs and the tween
//   is gone.
// - Safe mode: a tween whose target was destroyed ends quietly, without its callback.
// - Paths are full 3D; the target's rotation is never touched. Stopping all motions leaves tweens alone.
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/motion/Ease.h"

namespace engine {

enum class PathType {
    Linear,      // straight segments, constant speed
    CatmullRom,  // a curve through every waypoint, constant speed through a length table
};

/// Names one tween; stays valid (reading inactive) after the tween ends.
class TweenHandle {
public:
    TweenHandle() = default;
    bool IsActive() const;
    /// Eased fraction from elapsed / duration (default Ease::OutQuad).
    TweenHandle& SetEase(Ease ease);
    /// Runs once, after the end value is written.
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Stops the tween where it is; with complete, snaps to the end value and runs the callback first.
    void Kill(bool complete = false);
    bool operator==(const TweenHandle&) const = default;

private:
    friend class Tween;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

/// A tween's waypoints. Coins start a path each as they drop, so the points live in recycled blocks.
using PathPoints = std::vector<Vector3, detail::BlockAllocator<Vector3>>;

class Tween {
public:
    /// Moves target's world position through `waypoints` in `duration` seconds. Catmull-Rom paths are
    /// measured with waypoints x `resolution` samples [Limit: resolution >= 1].
    static TweenHandle MovePath(Transform* target, PathPoints waypoints, float duration,
                                PathType type = PathType::Linear, int resolution = 10);
    /// Moves target's local scale from its value at start-up to `endValue`.
    static TweenHandle ScaleTo(Transform* target, Vector3 endValue, float duration);
    /// Stops every tween of `target`; returns how many. Without complete nothing is snapped or called.
    static int Kill(const Transform* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Tweens not yet ended (started or waiting for start-up).
    static int ActiveCount();
    /// Puts the driver in place and makes room for `tweens` at once, so that starting them later in play
    /// allocates nothing for the driver or its list.
    static void Prepare(int tweens);
};

namespace detail {
/// Points on an open path in the tween library's geometry (exposed for tests).
class TweenPath {
public:
    TweenPath(PathType type, PathPoints waypoints, int resolution);
    static void* operator new(std::size_t bytes) { return TakeBlock(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { GiveBlock(p, bytes); }
    /// The point at constant-speed fraction 0..1 of the path length (clamped).
    Vector3 PointAtLength(float fraction) const;
    /// The point at raw path fraction u (Catmull-Rom: every segment gets an equal share of u).
    Vector3 PointAt(float u) const;
    float length() const { return length_; }
    const PathPoints& waypoints() const { return wps_; }

private:
    PathType type_;
    PathPoints wps_;
    Vector3 startControl_, endControl_;
    std::vector<float, BlockAllocator<float>> times_,
        lengths_;  // Catmull-Rom length table; Linear: cumulative waypoint lengths
    float length_ = 0;
};
}  // namespace detail

}  // namespace engine
