/*
 * Runs several UI components through frames and checks what they show, hide or move. Each test
 * builds a small object tree by hand, adds the component under test, then advances frames, the
 * wall clock held in now, or both. Events go out through the shared EventManager, and LevelEnds
 * collects the level-end results that come back through it.
 */
#include <vector>

#include "core/EventManager.h"
#include "platform/ui/EventSystem.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/DialoguePanel.h"
#include "ui/FPSDisplay.h"
#include "ui/HandController.h"
#include "ui/MoveCounter.h"
#include "ui/ShineMovement.h"
#include "ui/TimeController.h"

namespace screens_test {
namespace {

// Keeps the flag of each level-end event in the order raised, so a test can check the result and
// that it came only once. It subscribes in Awake, so the tests create it before anything can end
// the level.
class LevelEnds : public engine::Component {
public:
    std::vector<bool> ends;
    void OnLevelEnd(bool isSuccess) { ends.push_back(isSuccess); }

protected:
    void Awake() override {
        Managers::EventManager::Instance()->ONLevelEnd.Subscribe<&LevelEnds::OnLevelEnd>(this);
    }
};

class UnwiredScreensTest : public ScreensTest {
protected:
    // Returns the label so that a test can read what the timer writes. The object is switched on
    // last, once the label and the component are both in place.
    engine::Text* MakeTimer() {
        auto* go = engine::GameObject::Create("TimeController");
        go->SetActive(false);  // the label is fetched when the component is created
        auto* label = AddChild<engine::Text>(go, 2, "Seconds");
        go->AddComponent<UI::TimeController>();
        go->SetActive(true);
        return label;
    }
    // Moves the wall clock in one jump, then runs 31 frames so that a tick of the timer can notice
    // the new time.
    void Wait(double seconds) {
        now = now.AddSeconds(seconds);
        Frames(31);
    }
};

TEST_F(UnwiredScreensTest, TheLevelTimerFailsTheRunOnTheWallClock) {
    auto* ends = engine::GameObject::Create("Recorder")->AddComponent<LevelEnds>();
    engine::Text* label = MakeTimer();
    EXPECT_EQ(label->text, "20");
    Frames(1);
    Wait(0.4);
    // 20 s less 0.4 s leaves 19.6 s, and the label shows the whole seconds, 19.
    EXPECT_EQ(label->text, "19");
    // A pause stops the ticks, not the deadline: the first tick after it ends the level.
    engine::Time::set_timeScale(0.0f);
    now = now.AddSeconds(30);
    Frames(100);
    EXPECT_TRUE(ends->ends.empty());
    engine::Time::set_timeScale(1.0f);
    Frames(31);
    EXPECT_EQ(label->text, "10");  // the span's seconds part: 10.4 s past the deadline
    EXPECT_EQ(ends->ends, std::vector<bool>{false});
    // Another 30 s past the deadline must not raise a second event.
    Wait(30);
    EXPECT_EQ(ends->ends.size(), 1u);
}

TEST_F(UnwiredScreensTest, AnyLevelEndStopsTheTimerButAFailureByGasDoesNot) {
    auto* ends = engine::GameObject::Create("Recorder")->AddComponent<LevelEnds>();
    MakeTimer();
    Frames(1);
    Managers::EventManager::Instance()->ONOnOutOfGas();  // not a level-end event
    // 25 s is beyond the 20 s deadline, so a timer that is still running records its failure here.
    Wait(25);
    EXPECT_EQ(ends->ends, std::vector<bool>{false});

    // The second half starts from a fresh runtime, so the recorder and the timer are made again
    // and ends points to the new recorder.
    engine::Runtime::Reset();
    ends = engine::GameObject::Create("Recorder")->AddComponent<LevelEnds>();
    MakeTimer();
    Frames(1);
    Managers::EventManager::Instance()->OnONLevelEnd(true);
    Wait(25);
    // A timer that had kept running would have added its own false after the true.
    EXPECT_EQ(ends->ends, std::vector<bool>{true});
}

TEST_F(UnwiredScreensTest, TheFrameRateIsTheMeanOverEachIntervalAndHoldsWhilePaused) {
    auto* go = engine::GameObject::Create("FPS");
    auto* label = go->AddComponent<engine::Text>();
    auto* fps = go->AddComponent<UI::FPSDisplay>();
    Frames(16, 1.0f / 60.0f);  // the first counts too
    Frames(10, 1.0f / 40.0f);  // 0.52 s: the interval is over
    // The mean is taken over the rates of the single frames: (960 + 400) / 26 = 52.31. Dividing 26
    // frames by the 0.517 s they took would give about 50.3 instead.
    EXPECT_NEAR(fps->CurrentFPS(), (16 * 60.0f + 10 * 40.0f) / 26.0f, 0.01f);
    EXPECT_EQ(label->text, "52.31 FPS");
    engine::Time::set_timeScale(0.0f);
    Frames(100);
    EXPECT_EQ(label->text, "52.31 FPS");
    EXPECT_EQ(fps->FPSMedian(), 0.0f);
}

TEST_F(UnwiredScreensTest, PlacedCountersAndPanelsDoOnlyTheirLiveParts) {
    auto* counterObject = engine::GameObject::Create("MoveCounter");
    auto* moves = AddChild<engine::Text>(counterObject, 0, "Moves");
    moves->gameObject()->AddComponent<engine::RectTransform>();
    counterObject->AddComponent<UI::MoveCounter>();

    auto* dialogue = engine::GameObject::Create("Dialogue");
    auto* gold = AddChild<engine::GameObject>(dialogue, 0, "NotEnoughGold");
    auto* path = AddChild<engine::GameObject>(dialogue, 1, "PathIsClosed");
    dialogue->AddComponent<UI::DialoguePanel>();

    auto* hand = engine::GameObject::Create("Hand");
    hand->AddComponent<engine::RectTransform>();
    hand->AddComponent<UI::HandController>();
    Frames(1);

    EXPECT_EQ(moves->text, "30");
    Managers::EventManager::Instance()->OnONLevelStart();  // no shine among its children: nothing to start

    // With a shine among its children, the level start sets it sweeping.
    auto* shiningObject = engine::GameObject::Create("ShiningCounter");
    AddChild<engine::Text>(shiningObject, 0, "Moves")->gameObject()->AddComponent<engine::RectTransform>();
    auto* shine = AddChild<engine::Image>(shiningObject, 1, "Shine");
    shine->gameObject()->AddComponent<engine::RectTransform>();
    shine->gameObject()->AddComponent<ShineMovement>();
    shiningObject->AddComponent<UI::MoveCounter>();
    Frames(1);
    // Read after the first frame and before the event, so that the distance measured below comes
    // from the sweep alone.
    const float shineStart = shine->transform()->localPosition().x;
    Managers::EventManager::Instance()->OnONLevelStart();
    Frames(30);
    EXPECT_GT(shine->transform()->localPosition().x, shineStart + 100.0f);
    Managers::EventManager::Instance()->OnONAddMoves(4);
    // The count began at 30, and the two level starts in between did not change it.
    EXPECT_EQ(moves->text, "34");
    EXPECT_FALSE(gold->activeSelf());
    EXPECT_FALSE(path->activeSelf());
    // The hand takes the pointer's coordinates as its position with z at 0, and needs a frame to
    // follow.
    engine::EventSystem::Current().PointerMove({640, 360});
    Frames(1);
    EXPECT_EQ(hand->transform()->position(), (engine::Vector3{640, 360, 0}));
}

}  // namespace
}  // namespace screens_test
