// Colliders switched off and on in play (a crushed zombie's ragdoll, a zombie back from the pool) and queries
// over a crowd allocate nothing.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Jobs.h"
#include "tests/support/alloc/AllocCounter.h"

namespace physics_test {

using testing_support::AllocationsDuring;
using SlotPoolTest = PhysicsTest;

int Found(Vector3 at, float radius) {
    std::array<Collider*, 16> hits{};
    return Physics::OverlapSphereNonAlloc(at, radius, hits);
}

TEST_F(SlotPoolTest, AColliderSwitchedOffKeepsItsSlotForWhenItComesBack) {
    std::vector<Collider*> bones = {Box({0, 0.9f, 0}, {0.5f, 0.3f, 0.3f}),
                                    Box({0, 1.3f, 0}, {0.55f, 0.5f, 0.3f}),
                                    Box({0, 1.8f, 0}, {0.3f, 0.3f, 0.3f})};
    auto toggle = [&](bool on) {
        for (Collider* c : bones) c->set_enabled(on);
        Frames(1);
        Physics::SyncTransforms();
    };
    toggle(false);
    toggle(true);  // the world's and the frame's lists have grown to what this takes
    const std::uint64_t allocations = AllocationsDuring([&] {
        for (int i = 0; i < 10; ++i) {
            toggle(false);
            EXPECT_EQ(Found({0, 1.3f, 0}, 1.0f), 0);
            toggle(true);
            EXPECT_EQ(Found({0, 1.3f, 0}, 1.0f), 3);
        }
    });
    EXPECT_EQ(allocations, 0u);

    // A collider destroyed while switched off takes its slot with it; the others come back as before.
    bones[0]->set_enabled(false);
    Object::Destroy(bones[0]->gameObject());
    Frames(1);
    bones[1]->set_enabled(false);
    bones[1]->set_enabled(true);
    EXPECT_EQ(Found({0, 1.3f, 0}, 1.0f), 2);
    EXPECT_EQ(Physics::Counts().colliders, 2);
}

// The first sweep or overlap that meets more colliders than ever before still finds room for them all.
TEST_F(SlotPoolTest, AQueryOverACrowdFindsRoomForEveryHit) {
    for (int i = 0; i < 300; ++i)
        Capsule({static_cast<float>(i % 20) * 0.5f, 0.9f, static_cast<float>(i / 20) * 0.5f});
    Physics::SyncTransforms();
    NativeArray<BoxcastCommand> commands(1);
    NativeArray<RaycastHit> results(50);
    commands[0] = BoxcastCommand({5, 1, 4}, {6, 1, 5}, Quaternion::identity(), Vector3::up(),
                                 QueryParameters(Physics::AllLayers), 5.0f);
    std::vector<Collider*> buffer(400);
    int overlapping = 0;
    const std::uint64_t allocations = AllocationsDuring([&] {
        BoxcastCommand::ScheduleBatch(commands, results, 1, 50).Complete();
        overlapping = Physics::OverlapSphereNonAlloc({5, 1, 4}, 12.0f, buffer);
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(overlapping, 300);
    for (std::size_t i = 0; i < results.Length(); ++i) EXPECT_NE(results[i].collider, nullptr) << i;
}

}  // namespace physics_test
