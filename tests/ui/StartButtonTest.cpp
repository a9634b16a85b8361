#include "ui/StartButton.h"

#include "tests/ui/HudFixture.h"

namespace hud_test {
namespace {

using StartButtonTest = HudTest;

TEST_F(StartButtonTest, ATapAnnouncesTheLevelStartOnceAndHidesTheOverlay) {
    auto* overlay = engine::GameObject::Create("StartButton");
    auto* button = overlay->AddComponent<engine::Button>();
    overlay->AddComponent<StartButton>();
    Frames(1);
    ASSERT_EQ(button->onClick.listenerCount(), 1);

    button->Click();
    EXPECT_EQ(recorder->levelStart, 1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(button->onClick.listenerCount(), 0);

    overlay->SetActive(true);  // shown again: its listener is gone for good
    button->Click();
    EXPECT_EQ(recorder->levelStart, 1);
}

}  // namespace
}  // namespace hud_test
