#include "ui/LoadingBar.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace {

using LoadingBarTest = testing_support::EngineTest;

TEST_F(LoadingBarTest, FillsByTimeAloneAndStandsStillWhileTimeIsStopped) {
    auto* go = engine::GameObject::Create("LoadingBar");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    go->AddComponent<UI::LoadingBar>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    Frames(1, 1.0f / 60.0f);
    Frames(87, 1.0f / 60.0f);  // 1.45 s
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
    engine::Time::set_timeScale(0.0f);
    Frames(60);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
    engine::Time::set_timeScale(1.0f);
    Frames(120);
    EXPECT_GT(image->fillAmount(), 0.98f);
}

}  // namespace
