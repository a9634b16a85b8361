#pragma once
// The loading scene (build index 0): the logo, the "Loading..." label and the fill bar on a screen
// canvas, wired into the loading manager, with the persistent managers that start-up brings up.

#include "platform/core/Scene.h"

namespace content {

inline constexpr int kLoadingSceneBuildIndex = 0;

/// Builds the scene's objects: the canvas, the loading manager, the game-analytics start-up, the audio
/// manager, the zombie pool (built by the loading routine) and the stat and coin managers, held inactive
/// until remote configuration has been activated.
void BuildLoadingScene(engine::Scene& scene);

}  // namespace content
