#include "platform/core/ChildPath.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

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

TEST_F(ChildPathTest, PlacedPassesAPartAtItsIndexAndReportsOneElsewhere) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* b = GameObject::Create("B", root->transform());
    Marker* marker = b->AddComponent<Marker>();
    testing_support::LogCapture log(engine::LogLevel::Error);

    EXPECT_EQ(engine::Placed(a, 0), a);
    EXPECT_EQ(engine::Placed(marker, 1), marker);
    EXPECT_TRUE(log.lines().empty());

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(engine::Placed(a, 1), "another index");
#ifdef NDEBUG
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "layout: A is child 0 of Root, not child 1");
#endif
}

}  // namespace
