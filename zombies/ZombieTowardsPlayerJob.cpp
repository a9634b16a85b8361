/*
 * Writes the same normalised direction to whichever index it is given.
 */
#include "zombies/ZombieTowardsPlayerJob.h"

void ZombieTowardsPlayerJob::Execute(int index) {
    directions[static_cast<std::size_t>(index)] = (playerPos - zombiePos).normalized();
}
