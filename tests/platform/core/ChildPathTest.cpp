#include "platform/core/ChildPath.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class Marker : public engine::Component {};

using ChildPathTest = testing_support::EngineTest;

TEST_F(ChildPathTest, FollowsChildIndicesAndReadsNullWhereTheLayoutIsShort) {
    auto* root = GameObject::Create("Root");
    GameObject::Create("A", root->transform());
    auto* b = GameObject::Create("B", root->transform());
    auto* b0 = GameObject::Create("B0", b->transform());
    b0->AddComponent<Marker>();

    EXPECT_EQ(engine::ChildAt(root->transform(), {}), root->transform());
    EXPECT_EQ(engine::ObjectAt(root->transform(), {1, 0}), b0);
    EXPECT_NE(engine::ComponentAt<Marker>(root->transform(), {1, 0}), nullptr);
    EXPECT_EQ(engine::ComponentAt<Marker>(root->transform(), {1}), nullptr) << "no such component there";
    EXPECT_EQ(engine::ChildAt(root->transform(), {0, 0}), nullptr) << "A has no child";
    EXPECT_EQ(engine::ChildAt(root->transform(), {2, 0, 5}), nullptr);
    EXPECT_EQ(engine::ChildAt(root->transform(), {-1}), nullptr);
    EXPECT_EQ(engine::ObjectAt(nullptr, {0}), nullptr);
}

}  // namespace
