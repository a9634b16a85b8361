#pragma once
// Switches the loops and the mix for its scene when the scene starts: garage music in the garage,
// ambience and level music in a level.

#include "platform/core/GameObject.h"

class MusicController : public engine::Component {
public:
    bool isUpgradeScene = false;  // true in the garage scene

    void Start() override;
};
