#include "ui/LevelNumber.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Widgets.h"
#include "tests/support/StoreTest.h"

namespace {

class LevelNumberTest : public testing_support::StoreTest {
protected:
    /// A day counter with its label at child 0, started.
    engine::Text* Counter() {
        auto* go = engine::GameObject::Create("LevelNumber");
        auto* label = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::Text>();
        go->AddComponent<LevelNumber>();
        Frames(1);
        return label;
    }
};

TEST_F(LevelNumberTest, AFirstStartShowsDayOneAndTheLevelEndMovesTheSavedDayOnOnce) {
    engine::Text* label = Counter();
    EXPECT_EQ(label->text, "DAY 1");
    Managers::EventManager::Instance()->OnONLevelEnd(true);
    EXPECT_EQ(engine::SaveStore::Load(LevelNumber::kDayKey, 0), 2);
    EXPECT_EQ(label->text, "DAY 1") << "this scene keeps today's number";
    Managers::EventManager::Instance()->OnONLevelEnd(false);
    EXPECT_EQ(engine::SaveStore::Load(LevelNumber::kDayKey, 0), 2) << "once per scene";

    EXPECT_EQ(Counter()->text, "DAY 2") << "the next level's counter";
}

}  // namespace
