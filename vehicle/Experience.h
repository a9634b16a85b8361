#pragma once
// An experience pickup: it drops like a coin and then stays where it landed; nothing collects it.

#include "vehicle/Collectible.h"

class Experience : public Collectible {
public:
    void GetCollected() override;
};
