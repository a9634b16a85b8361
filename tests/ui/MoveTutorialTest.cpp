#include "ui/MoveTutorial.h"

#include <algorithm>
#include <vector>

#include "core/EventManager.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/EventSystem.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/MouseFollower.h"
#include "ui/SignHandMovement.h"
#include "ui/UnlockHand.h"

namespace screens_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class MoveTutorialTest : public ScreensTest {
protected:
    void Build(bool savedActive) {
        engine::SaveStore::Save(MoveTutorial::kActiveKey, savedActive);
        root = engine::GameObject::Create("TutorialRoot");
        auto* panel = engine::GameObject::Create("Panel", root->transform());
        hint = AddChild<engine::RectTransform>(panel, 0, "JoystickHint");
        hint->transform()->set_localScale(Vector3::zero());
        auto* pad = AddChild<engine::GameObject>(hint->gameObject(), 0, "Pad");
        knob = AddChild<engine::RectTransform>(pad, 0, "Knob");
        knob->set_anchoredPosition({7, 7});
        movement = AddChild<engine::Image>(panel, 1, "MovementMask");
        objective = AddChild<engine::Image>(panel, 2, "ObjectiveMask");
        objective->set_fillAmount(0.0f);
        pointer = AddChild<engine::GameObject>(panel, 3, "EndPointer");
        pointer->SetActive(false);
        panel->AddComponent<MoveTutorial>();
    }
    /// Seconds until the joystick hint shows (at most `limit`).
    float SecondsUntilHint(float limit = 3.0f) {
        float t = 0.0f;
        for (; t < limit && hint->transform()->localScale().x == 0.0f; t += 1.0f / 60.0f) Frames(1);
        return t;
    }
    static void Close() { Managers::EventManager::Instance()->ONOnCloseMoveTutorial(); }

    engine::GameObject* root = nullptr;
    engine::RectTransform* hint = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::Image* movement = nullptr;
    engine::Image* objective = nullptr;
    engine::GameObject* pointer = nullptr;
};

TEST_F(MoveTutorialTest, ADoneTutorialHidesAtOnceButStillListens) {
    Build(false);
    Frames(1);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(knob->anchoredPosition(), Vector2::zero());
    EXPECT_EQ(Managers::EventManager::Instance()->OnCloseMoveTutorial.Count(), 1u);
    EXPECT_FLOAT_EQ(movement->fillAmount(), 1.0f);  // never fetched, never written
    Close();
    EXPECT_FALSE(engine::SaveStore::Load(MoveTutorial::kActiveKey, true));
}

TEST_F(MoveTutorialTest, TheKnobCirclesClockwiseAfterTheMovementPanelFills) {
    Build(true);
    Frames(1);
    EXPECT_FLOAT_EQ(movement->fillAmount(), 0.0f);
    Frames(25);  // 0.43 s: still inside the 0.5-s delay
    EXPECT_FLOAT_EQ(movement->fillAmount(), 0.0f);
    Frames(30);  // 0.93 s: filled
    EXPECT_FLOAT_EQ(movement->fillAmount(), 1.0f);
    EXPECT_NEAR(SecondsUntilHint() + 56.0f / 60.0f, 0.5f + 0.35f + 0.3f, 0.05f);

    // One 2.5-s cycle: 0.3 s up to (0, 100), a clockwise turn, 0.3 s down, 0.5 s at rest.
    std::vector<Vector2> path;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        path.push_back(knob->anchoredPosition());
    }
    float maxX = 0, minX = 0, minY = 0, maxY = 0;
    std::size_t firstRight = 0, firstLeft = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        maxX = std::max(maxX, path[i].x), minX = std::min(minX, path[i].x);
        minY = std::min(minY, path[i].y), maxY = std::max(maxY, path[i].y);
        if (!firstRight && path[i].x > 50) firstRight = i;
        if (!firstLeft && path[i].x < -50) firstLeft = i;
    }
    EXPECT_NEAR(maxX, 100.0f, 0.5f);
    EXPECT_NEAR(minX, -100.0f, 0.5f);
    EXPECT_NEAR(minY, -100.0f, 0.5f);
    EXPECT_NEAR(maxY, 100.0f, 0.01f);
    EXPECT_LT(firstRight, firstLeft);  // leaves the top towards +x
    EXPECT_EQ(path.back(), Vector2::zero());
}

TEST_F(MoveTutorialTest, ACloseStopsTheKnobAndPlaysTheObjectiveHintOnce) {
    Build(true);
    SecondsUntilHint();
    Frames(40);  // mid-circle
    Close();
    const Vector2 stopped = knob->anchoredPosition();
    EXPECT_NE(stopped, Vector2::zero());
    EXPECT_EQ(hint->transform()->localScale(), Vector3::zero());
    EXPECT_FLOAT_EQ(movement->fillAmount(), 0.0f);
    EXPECT_FALSE(engine::SaveStore::Load(MoveTutorial::kActiveKey, true));

    // 3.55 s: 0.35 s of fill, 0.2 s, ten 0.2-s flips (shown four times), 1 s shown, then all hidden.
    int shownFrames = 0, showings = 0;
    bool wasShown = false;
    for (int i = 0; i < 60 * 4 && root->activeSelf(); ++i) {
        Frames(1);
        if (pointer->activeSelf() && !wasShown) ++showings;
        wasShown = pointer->activeSelf();
        shownFrames += wasShown;
    }
    EXPECT_FALSE(root->activeSelf());
    // The first flip comes in the frame of the activation: four 0.2-s blinks, then the last 1.2 s.
    EXPECT_EQ(showings, 5);
    EXPECT_NEAR(shownFrames / 60.0f, 4 * 0.2f + 1.2f, 0.1f);
    EXPECT_FLOAT_EQ(objective->fillAmount(), 0.0f);
    EXPECT_EQ(knob->anchoredPosition(), stopped);
}

TEST_F(MoveTutorialTest, ACloseDuringTheOpeningShowsNoHintAfterIt) {
    Build(true);
    Frames(40);  // the movement panel is filling
    Close();
    Frames(60 * 2);
    EXPECT_EQ(hint->transform()->localScale(), Vector3::zero());
    EXPECT_FLOAT_EQ(movement->fillAmount(), 0.0f);
}

TEST_F(MoveTutorialTest, TimeScaleZeroFreezesTheKnobAndTheWaits) {
    Build(true);
    SecondsUntilHint();
    Frames(30);
    engine::Time::set_timeScale(0.0f);
    Frames(1);  // the step already under way still lands
    const Vector2 held = knob->anchoredPosition();
    Frames(120);
    EXPECT_EQ(knob->anchoredPosition(), held);
    engine::Time::set_timeScale(1.0f);
    Frames(2);
    EXPECT_NE(knob->anchoredPosition(), held);

    Close();
    engine::Time::set_timeScale(0.0f);
    Frames(60 * 5);
    EXPECT_TRUE(root->activeSelf());  // the objective hint's waits stand still
    EXPECT_LT(objective->fillAmount(), 0.5f);
}

TEST_F(ScreensTest, APointingHandTapsAndKeepsItsPoseWhenDisabled) {
    auto* hand = engine::GameObject::Create("Hand");
    hand->AddComponent<engine::RectTransform>();
    hand->transform()->set_localPosition({5, 10, 0});
    auto* tap = hand->AddComponent<UnlockHand>();
    Frames(15);  // 0.25 s delay
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, 10.0f);
    Frames(13);  // the top of the tap
    EXPECT_NEAR(hand->transform()->localPosition().y, 30.0f, 0.5f);
    EXPECT_NEAR(hand->transform()->localEulerAngles().z, 30.0f, 1.0f);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 5.0f);

    Frames(10);  // on the way down
    tap->set_enabled(false);
    const float heldY = hand->transform()->localPosition().y;
    EXPECT_GT(heldY, 10.5f);
    Frames(60);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, heldY);

    tap->set_enabled(true);
    Frames(16 + 13);
    // The held height is the new rest.
    EXPECT_NEAR(hand->transform()->localPosition().y, heldY + 20.0f, 0.5f);
}

TEST_F(ScreensTest, ABobbingHandGoesDownAndBackFiveTimesAndStopsWhereDisabled) {
    auto* hand = engine::GameObject::Create("Hand");
    auto* rect = hand->AddComponent<engine::RectTransform>();
    rect->set_anchoredPosition({0, 50});
    auto* bob = hand->AddComponent<UI::SignHandMovement>();
    float lowest = 50.0f;
    int bottoms = 0;
    float previous = 50.0f;
    bool falling = true;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const float y = rect->anchoredPosition().y;
        lowest = std::min(lowest, y);
        if (falling && y > previous) ++bottoms, falling = false;
        if (!falling && y < previous) falling = true;
        previous = y;
    }
    EXPECT_NEAR(lowest, 26.0f, 0.5f);
    EXPECT_EQ(bottoms, 5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 50.0f);

    bob->set_enabled(false);
    bob->set_enabled(true);
    Frames(15);
    bob->set_enabled(false);
    const float held = rect->anchoredPosition().y;
    Frames(30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, held);
    bob->set_enabled(true);  // bobs between here and 24 below
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        EXPECT_GE(rect->anchoredPosition().y, held - 24.0f - 1e-3f);
        EXPECT_LE(rect->anchoredPosition().y, held + 1e-3f);
    }
}

TEST_F(ScreensTest, TheFollowerTracksThePointerWhilePausedAndShrinksWhilePressed) {
    auto* follower = engine::GameObject::Create("Follower");
    follower->AddComponent<engine::RectTransform>();
    follower->AddComponent<UI::MouseFollower>();
    engine::Time::set_timeScale(0.0f);
    auto& events = engine::EventSystem::Current();
    events.PointerMove({300, 200});
    Frames(1);
    EXPECT_EQ(follower->transform()->position(), (Vector3{300, 200, 0}));

    events.PointerDown({310, 200});
    events.PointerUp({310, 200});  // both in one frame: the press wins
    Frames(1);
    EXPECT_FLOAT_EQ(follower->transform()->localScale().x, 0.9f);
    Frames(5);
    EXPECT_FLOAT_EQ(follower->transform()->localScale().x, 0.9f);
    events.PointerDown({320, 200});
    Frames(1);
    events.PointerUp({320, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(follower->transform()->localScale().x, 1.0f);
    EXPECT_EQ(follower->transform()->position(), (Vector3{320, 200, 0}));
}

}  // namespace
}  // namespace screens_test
