#include "ui/HeartManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/KillHarness.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/GetMoreHeart.h"
#include "ui/LeaveScreen.h"
#include "ui/ReloadButton.h"

namespace screens_test {
namespace {

using engine::DateTime;
using engine::SaveStore;
using engine::Text;
using UI::HeartManager;

constexpr double kMinute = 60.0;

/// Level 1 holds the hearts HUD, the restart button, the leave popup and the out-of-hearts popup;
/// each load points the fields at the new scene's objects.
class HeartsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::SceneManager::Register(1, "Level", [this](engine::Scene&) { Build(); });
    }

    void Build() {
        auto* hearts = engine::GameObject::Create("Hearts");
        auto* labels = engine::GameObject::Create("Labels", hearts->transform());
        count = AddChild<Text>(labels, 0, "Count");
        timer = AddChild<Text>(labels, 1, "Timer");
        hearts->AddComponent<HeartManager>();

        auto* restartObject = engine::GameObject::Create("Restart");
        restart = restartObject->AddComponent<engine::Button>();
        restartObject->AddComponent<UI::ReloadButton>();

        leave = MakePopup("Leave");
        leave.root->AddComponent<UI::LeaveScreen>();

        more = MakePopup("GetMoreHeart");
        engine::GameObject* info = more.panel->transform()->GetChild(0)->gameObject();  // a filler so far
        moreTimer = AddChild<Text>(info, 1, "Timer");
        moreCount = AddChild<Text>(AddChild<engine::GameObject>(info, 2, "CountBox"), 0, "Count");
        AddChild<Text>(AddChild<engine::GameObject>(more.action->gameObject(), 1, "CoinPrice"), 0, "Cost");
        AddChild<engine::GameObject>(more.action->gameObject(), 2, "AdPrice");
        more.root->AddComponent<UI::GetMoreHeart>();
    }

    void Launch() {
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
    }
    /// Restart, wait for the popup, try again; then the frame that carries out the reload.
    void TryAgain() {
        restart->Click();
        FramesUntilOpen(leave);
        leave.action->Click();
        Frames(1);
    }
    /// Moves the wall clock on and lets the HUD's next 0.5-s tick read it.
    void Wait(double seconds) {
        now = now.AddSeconds(seconds);
        Frames(31);
    }
    static int StoredCount() { return SaveStore::Load(HeartManager::kHeartCountKey, -1); }

    Text* count = nullptr;
    Text* timer = nullptr;
    engine::Button* restart = nullptr;
    Popup leave, more;
    Text* moreTimer = nullptr;
    Text* moreCount = nullptr;
};

TEST_F(HeartsTest, AFreshInstallIsFullAndWritesNothing) {
    Launch();
    EXPECT_EQ(count->text, "5");
    EXPECT_EQ(timer->text, "FULL");
    Wait(10 * kMinute);
    EXPECT_FALSE(SaveStore::KeyExists(HeartManager::kHeartCountKey));
    EXPECT_FALSE(SaveStore::KeyExists(HeartManager::kHeartTimerKey));
    EXPECT_FALSE(SaveStore::KeyExists(HeartManager::kLastGameTimeKey));
}

TEST_F(HeartsTest, OneWaitRunsOnAcrossReloadsSpendsAndARelaunch) {
    const DateTime start = now;
    Launch();
    TryAgain();
    EXPECT_EQ(StoredCount(), 4);
    // The new scene starts the wait; with the clock standing still it reads the whole 30 minutes.
    EXPECT_EQ(count->text, "4");
    EXPECT_EQ(timer->text, "30:00");
    EXPECT_EQ(SaveStore::Load(HeartManager::kHeartTimerKey, DateTime{}), start.AddSeconds(30 * kMinute));
    Wait(1);
    EXPECT_EQ(timer->text, "29:59");
    EXPECT_EQ(SaveStore::Load(HeartManager::kLastGameTimeKey, DateTime{}), now);

    // A second spend ten minutes on joins the wait already running.
    Wait(10 * kMinute - 1);
    TryAgain();
    EXPECT_EQ(count->text, "3");
    EXPECT_EQ(timer->text, "20:00");

    // The game closes; it is launched again 25 minutes later: the wait ended while it was away.
    engine::Runtime::Reset();
    engine::SceneManager::Register(1, "Level", [this](engine::Scene&) { Build(); });
    now = now.AddSeconds(25 * kMinute);
    Launch();
    EXPECT_EQ(count->text, "4");
    EXPECT_EQ(timer->text, "30:00");  // the next heart's wait starts at that first tick
    EXPECT_EQ(SaveStore::Load(HeartManager::kHeartTimerKey, DateTime{}), now.AddSeconds(30 * kMinute));
}

TEST_F(HeartsTest, AnEndedWaitGivesBackExactlyOneHeart) {
    struct Case {
        int held;
        double unlockIn;  // seconds from launch; negative: already past
        const char* count;
        const char* timer;
        bool waiting;  // a next wait is stored
    };
    const Case cases[] = {
        {3, 5, "4", "30:00", true},
        {4, 5, "5", "FULL", false},
        {2, -2 * 3600, "3", "30:00", true},  // away for hours: still one heart, then a fresh wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        engine::Runtime::Reset();
        engine::Storage::Close();
        engine::SceneManager::Register(1, "Level", [this](engine::Scene&) { Build(); });
        SaveStore::Save(HeartManager::kHeartCountKey, c.held);
        SaveStore::Save(HeartManager::kHeartTimerKey, now.AddSeconds(c.unlockIn));
        Launch();
        if (c.unlockIn > 0) Wait(6);
        EXPECT_EQ(StoredCount(), c.held + 1);
        EXPECT_EQ(count->text, c.count);
        EXPECT_EQ(timer->text, c.timer);
        EXPECT_EQ(SaveStore::KeyExists(HeartManager::kHeartTimerKey), c.waiting);
        // Full, the countdown has stopped: the last-seen time is no longer rewritten.
        Wait(60);
        EXPECT_EQ(SaveStore::Load(HeartManager::kLastGameTimeKey, DateTime{}) == now, c.waiting);
    }
}

TEST_F(HeartsTest, ARefillCutAtAnySyncCountsItsHeartOnce) {
    // Cut between the raised count and the end of its wait, the next launch would find the wait over
    // and give the same heart again.
    testing_support::TempDir dir("hearts");
    const DateTime unlock = now.AddSeconds(5);
    auto prepare = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        ASSERT_TRUE(engine::Storage::Open(dir.path()));
        SaveStore::Save(HeartManager::kHeartCountKey, 3);
        SaveStore::Save(HeartManager::kHeartTimerKey, unlock);
        engine::Storage::Close();
    };
    testing_support::FaultyDisk disk;
    bool ranThrough = false;
    for (int n = 1; !ranThrough && n < 40; ++n) {
        SCOPED_TRACE("cut at sync " + std::to_string(n));
        prepare();
        const testing_support::ChildEnd end = testing_support::RunChild([&](int) {
            if (!engine::Storage::Open(dir.path())) _exit(3);
            Launch();
            disk.CutAtSync(n, testing_support::FaultyDisk::Cut::Kill);
            Wait(6);
        });
        ranThrough = end.exitedCleanly;
        ASSERT_TRUE(engine::Storage::Open(dir.path()));
        const int held = StoredCount();
        const DateTime wait = SaveStore::Load(HeartManager::kHeartTimerKey, DateTime{});
        engine::Storage::Close();
        EXPECT_TRUE(held == 3 || held == 4) << held;
        if (held == 4) {
            EXPECT_NE(wait, unlock) << "the heart is counted and its ended wait still stored";
        } else {
            EXPECT_EQ(wait, unlock);
        }
    }
    EXPECT_TRUE(ranThrough);
}

TEST_F(HeartsTest, AnUnreadableTimerIsReplacedByAFreshWaitThatLasts) {
    SaveStore::Save(HeartManager::kHeartCountKey, 3);
    SaveStore::Save(HeartManager::kHeartTimerKey, 7);  // an integer where a moment belongs
    Launch();
    EXPECT_EQ(timer->text, "30:00");
    EXPECT_EQ(SaveStore::Load(HeartManager::kHeartTimerKey, DateTime{}), now.AddSeconds(30 * kMinute));

    // Relaunched ten minutes later, the wait goes on instead of starting over.
    engine::Runtime::Reset();
    engine::SceneManager::Register(1, "Level", [this](engine::Scene&) { Build(); });
    now = now.AddSeconds(10 * kMinute);
    Launch();
    EXPECT_EQ(count->text, "3");
    EXPECT_EQ(timer->text, "20:00");
}

TEST_F(HeartsTest, ThePausedGameCanOpenTheLeavePopupAndCloseOrUseIt) {
    Launch();
    engine::Time::set_timeScale(0.0f);
    restart->Click();
    Frames(80);  // 1.33 s of real time: faded in, grown, close button shown (at 1.2 s)
    EXPECT_FLOAT_EQ(leave.group->alpha(), 1.0f);
    EXPECT_TRUE(leave.group->interactable);
    EXPECT_FLOAT_EQ(leave.panel->transform()->localScale().x, 0.9f);
    EXPECT_TRUE(leave.close->gameObject()->activeSelf());
    leave.close->Click();
    Frames(50);  // 0.83 s: shrunk, then faded out (by 0.7 s)
    EXPECT_FLOAT_EQ(leave.panel->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(leave.group->alpha(), 0.0f);
    EXPECT_FALSE(leave.group->blocksRaycasts);

    // Still paused, try again: a heart is spent and the level reloads.
    TryAgain();
    EXPECT_EQ(StoredCount(), 4);
    EXPECT_EQ(count->text, "4");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the time scale outlives the scene
}

TEST_F(HeartsTest, AnEmptyStockRefusesTheTryAndShowsTheOutOfHeartsPopup) {
    SaveStore::Save(HeartManager::kHeartCountKey, 0);
    SaveStore::Save(HeartManager::kHeartTimerKey, now.AddSeconds(10 * kMinute));
    Launch();
    EXPECT_EQ(count->text, "0");
    EXPECT_EQ(timer->text, "10:00");  // an empty stock is waiting for its next heart too
    const engine::Ref<Text> firstScene(count);

    TryAgain();
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_TRUE(firstScene);  // no reload: the same scene goes on
    EXPECT_EQ(count->text, "0");
    FramesUntilOpen(more);
    EXPECT_EQ(moreCount->text, "0");
    EXPECT_EQ(moreTimer->text, "10:00");
    Frames(60);
    EXPECT_TRUE(more.close->gameObject()->activeSelf());  // an opened popup can always be left

    // A spend raised on the hub at 0 cannot take the stock below empty.
    Managers::EventManager::Instance()->OnONHeartDecrease();
    EXPECT_EQ(StoredCount(), 0);

    // The wait ends: the HUD and the popup both show the heart, and a try goes through again.
    Wait(10 * kMinute);
    EXPECT_EQ(count->text, "1");
    EXPECT_EQ(moreCount->text, "1");
    more.close->Click();
    Frames(60);
    EXPECT_FALSE(more.group->blocksRaycasts);
    leave.action->Click();
    Frames(1);
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(count->text, "0");  // the reloaded scene
}

TEST_F(HeartsTest, LeavePopupFadesScalesAndClosesOnItsTimeline) {
    Launch();
    const float dt = 0.025f;
    restart->Click();
    EXPECT_FLOAT_EQ(leave.group->alpha(), 0.0f);
    Frames(5, dt);  // t = 0.125 s
    EXPECT_NEAR(leave.group->alpha(), 0.75f, 1e-4f);
    float peak = 0.0f;
    for (int i = 0; i < 40; ++i) {  // to 1.125 s
        Frames(1, dt);
        peak = std::max(peak, leave.panel->transform()->localScale().x);
    }
    EXPECT_NEAR(peak, 0.9f * 1.195f, 0.01f);
    EXPECT_FLOAT_EQ(leave.panel->transform()->localScale().x, 0.9f);
    EXPECT_FALSE(leave.close->gameObject()->activeSelf());
    Frames(6, dt);  // 1.275 s: shown at 1.2 s
    EXPECT_TRUE(leave.close->gameObject()->activeSelf());

    leave.close->Click();
    EXPECT_FLOAT_EQ(leave.close->transform()->localScale().x, 0.8f);
    Frames(40, dt);
    EXPECT_FLOAT_EQ(leave.panel->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(leave.group->alpha(), 0.0f);
    EXPECT_FALSE(leave.group->interactable);
    EXPECT_FALSE(leave.close->gameObject()->activeSelf());
    EXPECT_EQ(StoredCount(), -1);  // closing spends nothing

    restart->Click();
    Frames(60, dt);
    EXPECT_TRUE(leave.close->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(leave.close->transform()->localScale().x, 1.0f);
}

}  // namespace
}  // namespace screens_test
