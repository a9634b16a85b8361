#pragma once
// Unit direction from a zombie to the vehicle, as a parallel job over indexes.

#include <span>

#include "platform/core/Math.h"

struct ZombieTowardsPlayerJob {
    std::span<engine::Vector3> directions;  // written: one direction per index
    engine::Vector3 playerPos;
    engine::Vector3 zombiePos;

    /// playerPos - zombiePos normalised; the zero vector when its length is 0.00001 or less.
    void Execute(int index);
};
