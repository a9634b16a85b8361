// Every screen of the game brought up as a player brings it up, in the real scenes, then looked at as a
// 1280 x 720 and a 1920 x 1080 window would draw it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/Garage.h"
#include "content/Scenes.h"
#include "core/EventManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "tests/content/ScreenLayout.h"
#include "tests/support/GameTest.h"
#include "ui/FailScreenController.h"
#include "ui/GetMoreHeart.h"
#include "ui/HeartManager.h"
#include "ui/LeaveScreen.h"
#include "ui/MoveTutorial.h"
#include "ui/ReloadButton.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsPanel.h"
#include "ui/StartButton.h"
#include "ui/SuccessScreenController.h"
#include "ui/VersionCatcher.h"

namespace {

using engine::ChildAt;
using engine::FindObjectOfType;
using engine::Transform;
using layout_check::TopScreen;

struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindows[] = {{1280, 720}, {1920, 1080}};

class ScreenLayoutTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::set_enabled(false);  // the audio manager has no clips here
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Log::set_enabled(true);
    }

    /// A press and release at the middle of `t`, as the player's tap.
    static void Tap(Transform* t) {
        ASSERT_NE(t, nullptr);
        engine::EventSystem::Current().Click(
            t->gameObject()->GetComponent<engine::RectTransform>()->screenCenter());
    }
    template <class T>
    static Transform* Find() {
        T* c = FindObjectOfType<T>();
        return c ? c->transform() : nullptr;
    }
    /// Level 1 with the tutorial done (unless `tutorial`) and the run started from the start overlay
    /// (unless `started` is false).
    void PlayLevel(bool tutorial, bool started) {
        if (!tutorial) engine::SaveStore::Save(MoveTutorial::kActiveKey, false);
        ASSERT_TRUE(StartLevelOne(2));
        if (started) Tap(Find<StartButton>());
        Frames(2);
    }
    /// Frames until `done` holds, at most `seconds` of game time.
    void Until(float seconds, const std::function<bool()>& done) {
        Frames(static_cast<int>(seconds * 60.0f), 1.0f / 60.0f, done);
        ASSERT_TRUE(done()) << "the screen never came up";
    }

    static void ExpectNoFaults(const TopScreen& top = {}) {
        const window::Font* font = layout_check::WindowFont();
        ASSERT_NE(font, nullptr);
        for (WindowSize w : kWindows) {
            std::string all;
            for (const std::string& f : layout_check::LayoutFaults(*font, w.width, w.height, top))
                all += f + "\n";
            EXPECT_TRUE(all.empty()) << "at " << w.width << " x " << w.height << ":\n" << all;
        }
    }
};

TEST_F(ScreenLayoutTest, TheHudAtLevelStartWithTheTutorialsJoystickHint) {
    PlayLevel(/*tutorial=*/true, /*started=*/false);
    Transform* tutorial = Find<MoveTutorial>();
    ASSERT_NE(tutorial, nullptr);
    Until(3, [&] { return ChildAt(tutorial, {0})->localScale() == engine::Vector3::one(); });
    ExpectNoFaults({tutorial->parent(), nullptr, /*backingAlpha=*/0.3f});
}

TEST_F(ScreenLayoutTest, TheObjectiveHintStandsByTheEndPointer) {
    PlayLevel(/*tutorial=*/true, /*started=*/true);
    Transform* tutorial = Find<MoveTutorial>();
    ASSERT_NE(tutorial, nullptr);
    Managers::EventManager::Instance()->ONOnCloseMoveTutorial();  // as the route counter does once moving
    // The pointer's last flip leaves it shown for its final second.
    Frames(static_cast<int>(2.7f * 60));
    Transform* pointer = ChildAt(tutorial, {3});
    ASSERT_TRUE(pointer->gameObject()->activeInHierarchy());
    ExpectNoFaults({tutorial->parent(), nullptr, /*backingAlpha=*/0.3f});

    // Its caption is on the objective's box, and that box touches the pointer.
    const window::Font* font = layout_check::WindowFont();
    ASSERT_NE(font, nullptr);
    layout_check::Box pointerBox, objectiveBox;
    for (const layout_check::Element& e : layout_check::DrawnElements(*font)) {
        if (e.object == pointer->gameObject()) pointerBox = e.box;
        if (e.object == ChildAt(tutorial, {2})->gameObject()) objectiveBox = e.box;
    }
    ASSERT_GT(pointerBox.width(), 0.0f);
    ASSERT_GT(objectiveBox.width(), 0.0f);
    const float gapX = std::max(objectiveBox.x0 - pointerBox.x1, pointerBox.x0 - objectiveBox.x1);
    const float gapY = std::max(objectiveBox.y0 - pointerBox.y1, pointerBox.y0 - objectiveBox.y1);
    EXPECT_LE(std::max(gapX, gapY), 12.0f) << "pointer and objective box apart";
}

TEST_F(ScreenLayoutTest, TheHudInPlay) {
    PlayLevel(/*tutorial=*/false, /*started=*/true);
    ExpectNoFaults();
}

TEST_F(ScreenLayoutTest, TheLeavePopupOverTheHud) {
    PlayLevel(/*tutorial=*/false, /*started=*/true);
    Tap(Find<UI::ReloadButton>());
    Transform* leave = Find<UI::LeaveScreen>();
    Until(3, [&] { return ChildAt(leave, {1, 4})->gameObject()->activeSelf(); });
    ExpectNoFaults({leave, ChildAt(leave, {1})});
}

TEST_F(ScreenLayoutTest, TheOutOfHeartsPopupOverTheLeavePopup) {
    engine::SaveStore::Save(UI::HeartManager::kHeartCountKey, 0);
    PlayLevel(/*tutorial=*/false, /*started=*/true);
    Tap(Find<UI::ReloadButton>());
    Transform* leave = Find<UI::LeaveScreen>();
    Until(3, [&] { return ChildAt(leave, {1, 4})->gameObject()->activeSelf(); });
    Tap(ChildAt(leave, {1, 3}));  // TRY AGAIN with no heart left
    Transform* more = Find<UI::GetMoreHeart>();
    Until(3, [&] { return ChildAt(more, {1, 4})->gameObject()->activeSelf(); });
    ExpectNoFaults({more, ChildAt(more, {1})});
}

TEST_F(ScreenLayoutTest, TheSettingsPopupOverTheHud) {
    PlayLevel(/*tutorial=*/false, /*started=*/true);
    Tap(Find<UI::Settings::SettingsButton>());
    Transform* settings = Find<UI::Settings::SettingsPanel>();
    Until(3, [&] { return ChildAt(settings, {5})->gameObject()->activeSelf(); });
    ExpectNoFaults({settings, ChildAt(settings, {1})});
}

TEST_F(ScreenLayoutTest, TheFailScreenOverTheStartOverlayAndTheTutorial) {
    // Standing at the start until the run is lost, never having tapped the overlay.
    PlayLevel(/*tutorial=*/true, /*started=*/false);
    Managers::EventManager::Instance()->ONOnOutOfGas();
    Transform* fail = Find<UI::FailScreenController>();
    Until(10, [&] { return ChildAt(fail, {2, 5})->gameObject()->activeSelf(); });
    ExpectNoFaults({fail, ChildAt(fail, {2})});
}

TEST_F(ScreenLayoutTest, TheSuccessScreenOverTheHud) {
    PlayLevel(/*tutorial=*/false, /*started=*/true);
    Managers::EventManager::Instance()->OnONLevelEnd(true);
    Transform* success = Find<UI::SuccessScreenController>();
    Until(10, [&] { return ChildAt(success, {3})->localScale() == engine::Vector3::one(); });
    ExpectNoFaults({success, ChildAt(success, {0, 0})});
}

TEST_F(ScreenLayoutTest, TheGarageAfterItsButtonsAndRowsSlidIn) {
    engine::SaveStore::Save(ResourceManager::kTotalCoinKey, 100);  // some of the upgrades affordable
    PlayLevel(/*tutorial=*/false, /*started=*/true);
    Managers::EventManager::Instance()->ONOnOutOfGas();
    Transform* fail = Find<UI::FailScreenController>();
    Until(10, [&] { return ChildAt(fail, {2, 4})->gameObject()->activeSelf(); });
    Tap(ChildAt(fail, {2, 4}));  // UPGRADE
    Until(2, [] {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->buildIndex() == content::kGarageBuildIndex;
    });
    Frames(5 * 60);  // the camera's move, then the slides
    ExpectNoFaults();
}

/// What the version label shows on screen, empty when it is not drawn.
std::string VersionShown() {
    const window::Font* font = layout_check::WindowFont();
    if (!font) return "";
    for (const layout_check::Element& e : layout_check::DrawnElements(*font))
        if (e.object->GetComponent<VersionCatcher>()) return e.object->GetComponent<engine::Text>()->text;
    return "";
}

TEST_F(ScreenLayoutTest, EveryLevelAndTheGarageShowTheVersion) {
    const std::string version = std::string("v.") + engine::Application::version();
    for (int level : {content::kLevelOneBuildIndex, content::kLevelTwoBuildIndex}) {
        SCOPED_TRACE(level);
        engine::Runtime::Reset();
        engine::Storage::Close();
        content::RegisterScenes();
        engine::Task<> start = content::StartWithoutLoadingScene(level);
        Frames(kMaxStartFrames, 1.0f / 60.0f, [&] { return start.IsCompleted(); });
        ASSERT_TRUE(start.IsCompleted());
        Frames(3);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), level);
        EXPECT_EQ(VersionShown(), version);
    }
    Managers::EventManager::Instance()->ONOnOutOfGas();
    Transform* fail = Find<UI::FailScreenController>();
    Until(10, [&] { return ChildAt(fail, {2, 4})->gameObject()->activeSelf(); });
    Tap(ChildAt(fail, {2, 4}));  // UPGRADE
    Until(2,
          [] { return engine::SceneManager::GetActiveScene()->buildIndex() == content::kGarageBuildIndex; });
    Frames(2);
    EXPECT_EQ(VersionShown(), version) << "the garage";
}

}  // namespace
