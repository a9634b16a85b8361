#pragma once
// The small counters of the screens: the coin total, the day number and the version label for a level's
// HUD, an end-screen coin counter that counts the reward in, and the version label on its own.

#include "platform/core/GameObject.h"

class CoinCounter;
class LevelNumber;
class VersionCatcher;

namespace content {

struct HudCounters {
    CoinCounter* coins = nullptr;  // keeps the total the level started with
    LevelNumber* day = nullptr;
    VersionCatcher* version = nullptr;
};

/// The coin counter (top right), the day number (top right, below it) and the version label (bottom
/// left) on a level HUD canvas.
HudCounters BuildHudCounters(engine::Transform* canvas);

/// A coin counter that follows every change of the wallet, where the HUD's stands (top right of a
/// `parent` that spans the screen) and opaque, so that it hides the HUD's when drawn over it. Laid out
/// as CoinCounter reads it: child 0 the number (its child 0) and the coin particles (its child 1),
/// child 1 the button.
CoinCounter* BuildFollowingCoinCounter(engine::Transform* parent);

/// "v." and the version, small, in the bottom left corner of `canvas`.
VersionCatcher* BuildVersionLabel(engine::Transform* canvas);

}  // namespace content
