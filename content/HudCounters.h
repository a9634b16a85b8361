#pragma once
// The small counters of the screens: the coin total and the day number for a level's HUD, an
// end-screen coin counter that counts the reward in, and the version label.

#include "platform/core/GameObject.h"

class CoinCounter;
class LevelNumber;
class VersionCatcher;

namespace content {

struct HudCounters {
    CoinCounter* coins = nullptr;  // keeps the total the level started with
    LevelNumber* day = nullptr;
};

/// The coin counter (top right) and the day number (top right, below it) on a level HUD canvas.
HudCounters BuildHudCounters(engine::Transform* canvas);

/// A coin counter that follows every change of the wallet, centred at `position` (pixels from the
/// parent's centre). Laid out as CoinCounter reads it: child 0 the number (its child 0) and the coin
/// particles (its child 1), child 1 the button.
CoinCounter* BuildFollowingCoinCounter(engine::Transform* parent, engine::Vector2 position);

/// "v." and the version, small, in the bottom left corner of `canvas`.
VersionCatcher* BuildVersionLabel(engine::Transform* canvas);

}  // namespace content
