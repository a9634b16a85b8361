#include "zombies/ZombieDistanceCheckJob.h"

void ZombieDistanceCheckJob::Execute(int index) {
    distances[static_cast<std::size_t>(index)] = (playerPos - zombiePos).sqrMagnitude();
}
