#pragma once
// Squared distance between the vehicle and a zombie, as a parallel job over indexes.

#include <span>

#include "platform/core/Math.h"

struct ZombieDistanceCheckJob {
    std::span<float> distances;  // written: one squared distance per index
    engine::Vector3 playerPos;
    engine::Vector3 zombiePos;
    float chaseDistance = 0.0f;  // carried along; the arithmetic does not need it

    /// Squared length of playerPos - zombiePos over all three axes (callers flatten both to y = 0).
    void Execute(int index);
};
