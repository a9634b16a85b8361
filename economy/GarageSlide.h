#pragma once
// The garage's slide-in: each item moves into its slot once the camera has arrived, slots one after
// another.

namespace engine {
class Transform;
}

namespace economy {

inline constexpr float kSlideSeconds = 0.35f;
inline constexpr float kSlideStagger = 0.1f;  // seconds between items in successive slots

/// Moves t's local position from where it is now to (1, 1, 1) over kSlideSeconds with an out-back ease,
/// after firstDelay + kSlideStagger x the sibling index of t's parent (seconds of scaled game time),
/// during which t holds its place. Not awaited; a scene change's stop-all ends it.
void SlideIntoSlot(engine::Transform* t, float firstDelay);

}  // namespace economy
