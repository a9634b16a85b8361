/*
 * Answers each question with a one-element batch that is scheduled, completed and read within the
 * same call. The calls therefore block until their result is ready and keep nothing between
 * frames. CacheComponents must run before the two physics queries, which use the parameters it
 * builds, and Activate supplies the target for the facing test.
 */
#include "zombies/ZombieTargeting.h"

#include "platform/core/Jobs.h"
#include "platform/core/Time.h"
#include "zombies/ZombieTowardsPlayerJob.h"

using namespace engine;

void ZombieTargeting::CacheComponents() {
    // The layer masks are copied here, so changing them later has no effect until this runs again.
    playerCheckParameters =
        QueryParameters(playerLayer.value, false, QueryTriggerInteraction::UseGlobal, false);
    parameters = QueryParameters(zombieLayer.value, false, QueryTriggerInteraction::UseGlobal, false);
}

void ZombieTargeting::Activate(Transform* p) {
    player = p;
    nextTargetingTime = Time::time() + targetingInterval;
}

bool ZombieTargeting::CanAttackPlayer() {
    NativeArray<OverlapSphereCommand> playerCheckCommand(1, Allocator::TempJob);
    NativeArray<ColliderHit> playerCheckResults(1, Allocator::TempJob);
    const Vector3 centre = transform()->TransformPoint(playerCheckOffset);
    playerCheckCommand[0] = OverlapSphereCommand(centre, playerCheckDistance, playerCheckParameters);
    JobHandle playerCheckJobHandle =
        OverlapSphereCommand::ScheduleBatch(playerCheckCommand, playerCheckResults, 1, 1);
    playerCheckJobHandle.Complete();
    // One result slot is enough, as only the presence of a hit matters; a null collider means
    // none.
    const bool hit = playerCheckResults[0].collider != nullptr;
    playerCheckResults.Dispose();
    playerCheckCommand.Dispose();
    return hit;
}

bool ZombieTargeting::IsBlocked() {
    NativeArray<SpherecastCommand> targetCommand(1, Allocator::TempJob);
    NativeArray<RaycastHit> targetResults(1, Allocator::TempJob);
    Transform* t = transform();
    targetCommand[0] =
        SpherecastCommand(t->TransformPoint(offset), radius, t->forward(), parameters, targetingDistance);
    JobHandle targetJobHandle = SpherecastCommand::ScheduleBatch(targetCommand, targetResults, 1, 1);
    targetJobHandle.Complete();
    const bool hit = targetResults[0].collider != nullptr;
    targetResults.Dispose();
    targetCommand.Dispose();
    return hit;
}

bool ZombieTargeting::IsTowardsPlayer() {
    Transform* target = player.get();
    if (!target) return false;
    NativeArray<Vector3> directions(1, Allocator::TempJob);
    const Vector3 p = target->position();
    const Vector3 z = transform()->position();
    // Both heights are zeroed so that a vehicle above or below on a slope does not skew the
    // direction.
    ZombieTowardsPlayerJob job{{directions.begin(), 1}, {p.x, 0.0f, p.z}, {z.x, 0.0f, z.z}};
    // The lambda refers to the local job, so Complete() must finish before this function goes on.
    Jobs::ScheduleParallelFor(1, 1, [&job](int i) { job.Execute(i); }).Complete();
    const Vector3 dir = directions[0];
    directions.Dispose();
    // At 45 degrees on level ground the dot is about 0.71 and passes; at 60 degrees it is 0.5 and
    // fails. A vehicle directly overhead gives a zero direction, hence false.
    return Vector3::Dot(dir, transform()->forward()) > 0.6f;
}
