#pragma once
// Level 1: a gently curving road of about 2,000 units with the vehicle at its start, the destination near
// its end, zombies' spawn points along both sides, the follow camera and the HUD.

#include "platform/core/Scene.h"

namespace content {

void BuildLevelOne(engine::Scene& scene);

}  // namespace content
