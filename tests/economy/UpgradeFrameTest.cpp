#include "economy/UpgradeFrame.h"

#include <gtest/gtest.h>

#include "platform/storage/SaveStore.h"
#include "platform/ui/Widgets.h"
#include "tests/economy/EconomyFixture.h"

namespace economy_test {
namespace {

using UpgradeFrameTest = EconomyTest;

TEST_F(UpgradeFrameTest, ShowsTheStatNameAndTheNumberStoredUnderItsValueKey) {
    engine::SaveStore::Save("TopSpeedValue", 12);
    struct Case {
        StatType stat;
        const char* name;
        const char* value;
    } cases[] = {{StatType::Health, "Health", "0"}, {StatType::TopSpeed, "TopSpeed", "12"}};
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("StatLabel");
        engine::GameObject::Create("Icon", go->transform());
        auto* name = engine::GameObject::Create("Name", go->transform())->AddComponent<engine::Text>();
        auto* value = engine::GameObject::Create("Value", go->transform())->AddComponent<engine::Text>();
        go->AddComponent<UpgradeFrame>()->statType = c.stat;
        Frames(1);
        EXPECT_EQ(name->text, c.name);
        EXPECT_EQ(value->text, c.value);
        engine::SaveStore::Save(std::string(c.name) + "Value", 99);
        Frames(1);
        EXPECT_EQ(value->text, c.value) << "set once, never refreshed";
    }
}

}  // namespace
}  // namespace economy_test
