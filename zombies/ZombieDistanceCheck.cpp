#include "zombies/ZombieDistanceCheck.h"

#include "platform/core/Jobs.h"
#include "zombies/ZombieDistanceCheckJob.h"

using namespace engine;

bool ZombieDistanceCheck::PlayerInRange() {
    // The vehicle goes with its scene; a strike that ends after that must not read it.
    Transform* target = player.get();
    if (!target) return false;

    NativeArray<float> distances(1, Allocator::TempJob);  // one test's buffer, zero-filled
    const Vector3 p = target->position();
    const Vector3 z = transform()->position();
    ZombieDistanceCheckJob job{{distances.begin(), 1}, {p.x, 0.0f, p.z}, {z.x, 0.0f, z.z}, chasingDistance};
    Jobs::ScheduleParallelFor(1, 1, [&job](int i) { job.Execute(i); }).Complete();
    const float d2 = distances[0];
    distances.Dispose();
    return d2 < chasingDistance * chasingDistance;
}
