#pragma once
// The two end-of-run screens of a level, laid out by child index as their controllers and reward
// panels read them, each with a coin counter that counts the reward in.

#include "platform/core/GameObject.h"

namespace UI {
class FailScreenController;
class SuccessScreenController;
}  // namespace UI

namespace content {

struct EndScreens {
    UI::FailScreenController* fail = nullptr;
    UI::SuccessScreenController* success = nullptr;
};

/// The fail screen over the whole of `canvas`, faded out until a run fails. Below its root: 0 the
/// background, 1 a coin counter, 2 the panel (2/0/0 body, 2/1 try-again backing, 2/2 frame, 2/3/1 header,
/// 2/4 upgrade button with 2/4/1/0 its price and 2/4/2 its shine, 2/5 try-again button, 2/6 reward panel).
UI::FailScreenController* BuildFailScreen(engine::Transform* canvas);

/// The success screen over the whole of `canvas`, faded out until the level is won. Below its root:
/// 0 background (0/0 the panel under the texts), 1 banner (1/2 its completion icon), 2 message,
/// 3 continue button (3/1 its shine), 4 and 5 the bursts, 6 reward panel, 7 a coin counter.
UI::SuccessScreenController* BuildSuccessScreen(engine::Transform* canvas);

/// Both, as the last children of `canvas` so that they draw over the HUD.
EndScreens BuildEndScreens(engine::Transform* canvas);

}  // namespace content
