#pragma once
// The hand-timed motion the game's popups share: a backdrop fade and a panel that scales in with an
// overshoot and rests at 0.9, or swells and shrinks away. Each is a frame-loop routine of the popup's
// component (start it with StartCoroutine), so deactivating the popup stops it. All times are seconds
// of unscaled time: a paused game (time scale 0) can still open a popup, use it and close it.

#include <functional>

#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

namespace UI {

inline constexpr float kPopupRestScale = 0.9f;  // an open popup's panel scale, not 1
inline constexpr float kPopupOvershoot = 1.5f;  // of the back eases

/// Alpha by the quadratic ease-out over `seconds` (0 to 1 opening, 1 to 0 closing), one step a frame
/// while the elapsed time is at most `seconds`; then the group's end state (opening: alpha 1,
/// interactable, blocking raycasts; closing: alpha 0, neither), then `done`.
engine::Routine PopupFade(engine::CanvasGroup* group, bool isOpening, float seconds,
                          std::function<void()> done = {});

/// After `delay`, the panel's uniform scale each frame while the elapsed time is at most `seconds`:
/// 0.9 x back ease-out scaling up, 0.9 - 0.9 x back ease-in scaling down (overshoot 1.5); `eachStep`
/// runs at every step. Then the scale is 0.9 (up) or 0 (down), then `done`.
engine::Routine PopupScale(engine::Transform* panel, bool scaleUp, float delay, float seconds,
                           std::function<void()> done = {}, std::function<void()> eachStep = {});

/// Runs `fn` after `seconds` of unscaled time (a routine, so it ends with its object's deactivation).
engine::Routine AfterSeconds(float seconds, std::function<void()> fn);

}  // namespace UI
