#pragma once
// The level HUD on a screen canvas: the gas gauge, the route counter, the joystick and the tap-to-start
// overlay, each laid out by child index as its component reads it.

#include "platform/core/GameObject.h"
#include "platform/ui/Joystick.h"

class GasBar;
class TargetCounter;
class StartButton;

namespace content {

struct Hud {
    engine::GameObject* canvas = nullptr;
    GasBar* gasBar = nullptr;
    TargetCounter* targetCounter = nullptr;
    StartButton* startButton = nullptr;
    engine::Joystick* joystick = nullptr;
};

/// `tutorialLevel` fills the gas gauge from the maximum Gas stat.
Hud BuildHud(bool tutorialLevel);

}  // namespace content
