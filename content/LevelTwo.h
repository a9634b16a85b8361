#pragma once
// Level 2: a longer, more winding road than level 1's, with more zombies along it who hit harder.

#include "platform/core/Scene.h"

namespace content {

void BuildLevelTwo(engine::Scene& scene);

}  // namespace content
