#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Joystick.h"

using namespace engine;

namespace {

using ui_test::UiTest;

struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back(gameObject()->name() + ":down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(gameObject()->name() + ":up"); }
};

class PointerTest : public UiTest {
protected:
    // An image that takes the pointer, with a press recorder and a button that logs clicks.
    GameObject* Target(const char* name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        auto* rt = Widget(name, center, size, parent);
        rt->gameObject()->AddComponent<Image>();
        rt->gameObject()->AddComponent<PressRecorder>()->log = &log;
        auto* b = rt->gameObject()->AddComponent<Button>();
        std::string who = name;
        b->onClick.AddListener([this, who] { log.push_back(who + ":click"); });
        return rt->gameObject();
    }
    EventSystem& events() { return EventSystem::Current(); }
    std::vector<std::string> log;
};

TEST_F(PointerTest, PressGoesToTheTopMostTargetUnderThePoint) {
    Target("Back", {960, 540}, {400, 400});
    Target("Front", {960, 540}, {100, 100});  // later sibling: drawn on top
    events().Click({960, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));
    log.clear();
    events().Click({1100, 540});  // outside Front, inside Back
    EXPECT_EQ(log, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));
    log.clear();
    events().Click({10, 10});
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, ChildrenDrawOverParentsAndHigherCanvasesOverLower) {
    GameObject* parent = Target("Parent", {960, 540}, {400, 400});
    Target("Child", {960, 540}, {100, 100}, parent->transform());
    Target("Sibling", {300, 300}, {100, 100});
    events().Click({960, 540});
    EXPECT_EQ(log.front(), "Child:down");

    auto* popupCanvas = GameObject::Create("Popup");
    popupCanvas->AddComponent<RectTransform>();
    popupCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    Target("Popup", {960, 540}, {300, 300}, popupCanvas->transform());
    log.clear();
    events().Click({960, 540});
    EXPECT_EQ(log.front(), "Popup:down");
}

TEST_F(PointerTest, GroupsThatDoNotBlockRaycastsLetThePressThrough) {
    Target("Hud", {960, 540}, {400, 400});
    auto* screen = Widget("FailScreen", {960, 540}, {1920, 1080});
    auto* group = screen->gameObject()->AddComponent<CanvasGroup>();
    Target("Retry", {960, 540}, {200, 200}, screen->transform());

    group->blocksRaycasts = false;
    group->interactable = false;
    events().Click({960, 540});
    EXPECT_EQ(log.front(), "Hud:down") << "the hidden screen is skipped";

    group->blocksRaycasts = true;
    log.clear();
    events().Click({960, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"Retry:down", "Retry:up"}))
        << "hit but not interactable: the button ignores the click";
}

TEST_F(PointerTest, NonTargetsInactiveObjectsAndDisabledCanvasesAreSkipped) {
    Target("Back", {960, 540}, {400, 400});
    GameObject* front = Target("Front", {960, 540}, {100, 100});
    front->GetComponent<Image>()->raycastTarget = false;
    events().Click({960, 540});
    EXPECT_EQ(log.front(), "Back:down");

    front->GetComponent<Image>()->raycastTarget = true;
    front->SetActive(false);
    log.clear();
    events().Click({960, 540});
    EXPECT_EQ(log.front(), "Back:down");

    canvas->set_enabled(false);
    log.clear();
    events().Click({960, 540});
    EXPECT_TRUE(log.empty());
}

// Raycasts look at the graphics listed on enable: every way in and out of that list counts.
TEST_F(PointerTest, TargetsFollowEnableDisableDestroyAndCopies) {
    Target("Back", {960, 540}, {400, 400});
    GameObject* front = Target("Front", {960, 540}, {100, 100});
    auto top = [&] {
        GameObject* hit = events().RaycastTopmost({960, 540});
        return hit ? hit->name() : std::string("none");
    };
    EXPECT_EQ(top(), "Front");
    front->GetComponent<Image>()->set_enabled(false);
    EXPECT_EQ(top(), "Back");
    front->GetComponent<Image>()->set_enabled(true);
    EXPECT_EQ(top(), "Front");
    canvasObject->SetActive(false);
    EXPECT_EQ(top(), "none");
    canvasObject->SetActive(true);
    EXPECT_EQ(top(), "Front");

    GameObject* copy = GameObject::Instantiate(front, canvasObject->transform());
    copy->set_name("Copy");
    EXPECT_EQ(top(), "Copy") << "the copy is the last child, drawn on top";
    Object::Destroy(copy->GetComponent<Image>());
    EXPECT_EQ(top(), "Front") << "a graphic waiting for destruction is no target";
    Frames(1);
    EXPECT_EQ(top(), "Front");
    Object::Destroy(front);
    Frames(1);
    EXPECT_EQ(top(), "Back");
}

TEST_F(PointerTest, PressIsDeliveredUpTheParentsToTheFirstReceiver) {
    auto* buttonRt = Widget("Button", {960, 540}, {200, 100});
    buttonRt->gameObject()->AddComponent<PressRecorder>()->log = &log;
    auto* label = Widget("Label", {960, 540}, {200, 100}, buttonRt->transform());
    label->gameObject()->AddComponent<Text>()->text = "PLAY";
    GameObject* took = events().PointerDown({960, 540});
    EXPECT_EQ(took, buttonRt->gameObject());
    EXPECT_EQ(log, (std::vector<std::string>{"Button:down"}));
    events().PointerUp({960, 540});
}

TEST_F(PointerTest, ReleaseElsewhereIsNoClick) {
    Target("A", {500, 500}, {100, 100});
    Target("B", {1500, 500}, {100, 100});
    events().PointerDown({500, 500});
    events().PointerUp({1500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));
}

TEST_F(PointerTest, JoystickFollowsTheDragAndRecentresOnRelease) {
    auto* bg = Widget("Joystick", {300, 300}, {200, 200});
    bg->gameObject()->AddComponent<Image>();
    auto* stick = bg->gameObject()->AddComponent<Joystick>();
    auto* knob = Widget("Knob", {300, 300}, {80, 80}, bg->transform());
    stick->handle = knob;
    EXPECT_FLOAT_EQ(stick->radius(), 100);

    events().PointerDown({350, 300});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    events().PointerMove({300, 500});  // past the rim: clamped to the unit disc
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    EXPECT_EQ(knob->anchoredPosition(), (Vector2{0, 100}));
    events().PointerUp({300, 500});
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_EQ(knob->anchoredPosition(), Vector2::zero());
}

TEST_F(PointerTest, JoystickInputSetDirectlyIsShapedAndClamped) {
    auto* bg = Widget("Joystick", {300, 300}, {200, 200});
    auto* stick = bg->gameObject()->AddComponent<Joystick>();
    struct Case {
        float deadZone;
        AxisOptions axes;
        Vector2 in, out;
    } cases[] = {
        {0, AxisOptions::Both, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {0, AxisOptions::Both, {3, 4}, {0.6f, 0.8f}},
        {0.2f, AxisOptions::Both, {0.1f, 0.1f}, {0, 0}},
        {0, AxisOptions::Horizontal, {0.5f, 0.5f}, {0.5f, 0}},
        {0, AxisOptions::Vertical, {0.5f, 0.5f}, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        stick->SetInput(c.in);
        EXPECT_NEAR(stick->Horizontal(), c.out.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.out.y, 1e-5f);
    }
    stick->axisOptions = AxisOptions::Both;
    stick->handleRange = 0.5f;
    stick->SetInput({1, 0});
    EXPECT_EQ(stick->knobOffset(), (Vector2{50, 0}));
    stick->set_enabled(false);
    EXPECT_EQ(stick->Direction(), Vector2::zero());
}

TEST_F(PointerTest, ReceiverThatHidesTheTargetOnPressEndsTheGestureQuietly) {
    struct Hider : Component, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { gameObject()->SetActive(false); }
    };
    auto* rt = Widget("Start", {960, 540}, {200, 100});
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<Hider>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    events().Click({960, 540});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events().pointerPressed());
    EXPECT_EQ(events().pointerPosition(), (Vector2{960, 540}));
}

}  // namespace

namespace {

TEST_F(PointerTest, PressesAndReleasesCountForTheFrameThatFollowsThem) {
    EXPECT_FALSE(events().pointerDownThisFrame());
    events().PointerDown({10, 10});
    Frames(1);
    EXPECT_TRUE(events().pointerDownThisFrame());
    EXPECT_FALSE(events().pointerUpThisFrame());
    Frames(1);
    EXPECT_FALSE(events().pointerDownThisFrame());
    events().Click({10, 10});
    Frames(1);
    EXPECT_TRUE(events().pointerDownThisFrame());
    EXPECT_TRUE(events().pointerUpThisFrame());
}

// What a clip hides takes no press: a shine resting past its button's edge is not the button.
TEST_F(PointerTest, RectClipLimitsHitsToItsArea) {
    GameObject* back = Target("Back", {960, 540}, {1000, 400});
    GameObject* button = Target("Button", {960, 540}, {200, 100});
    auto* shine = Widget("Shine", {1160, 540}, {60, 140}, button->transform());
    shine->gameObject()->AddComponent<Image>();
    auto* clip = shine->gameObject()->AddComponent<RectClip>();
    clip->area = button->GetComponent<RectTransform>();
    auto top = [&](Vector2 p) {
        GameObject* hit = events().RaycastTopmost(p);
        return hit ? hit->name() : std::string("none");
    };
    EXPECT_EQ(top({1160, 540}), "Back") << "the shine's part beyond the button";
    shine->transform()->set_position({1050, 540, 0});
    EXPECT_EQ(top({1040, 540}), "Shine") << "over the button, inside the clip";
    EXPECT_EQ(top({1070, 540}), "Back");
    // Unset, the clip is its own rectangle; a clip above applies to everything below it.
    clip->area = nullptr;
    EXPECT_EQ(top({1070, 540}), "Shine");
    button->AddComponent<RectClip>();
    EXPECT_EQ(top({1070, 540}), "Back");
    clip->set_enabled(false);
    button->GetComponent<RectClip>()->set_enabled(false);
    EXPECT_EQ(top({1070, 540}), "Shine");
    (void)back;
}

// A clip that follows its image's fill lets presses through only where the fill has reached.
TEST_F(PointerTest, AClipByFillTakesPressesOnlyOnTheFilledShare) {
    Target("Back", {960, 540}, {1000, 400});
    GameObject* box = Target("Box", {960, 540}, {400, 100});
    auto* image = box->GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->set_fillAmount(0.25f);
    box->AddComponent<RectClip>()->byFill = true;
    Target("Caption", {960, 540}, {400, 100}, box->transform());
    auto top = [&](Vector2 p) {
        GameObject* hit = events().RaycastTopmost(p);
        return hit ? hit->name() : std::string("none");
    };
    EXPECT_EQ(top({780, 540}), "Caption") << "within the filled quarter";
    EXPECT_EQ(top({1100, 540}), "Back") << "past it";
    image->fillOrigin = 1;
    EXPECT_EQ(top({1100, 540}), "Caption");
    EXPECT_EQ(top({780, 540}), "Back");
}

// Bars floating in the world take no press, however their corners fall on the screen's numbers.
TEST_F(PointerTest, WorldSpaceCanvasesTakeNoPointer) {
    Target("Hud", {960, 540}, {400, 400});
    auto* world = GameObject::Create("Bars");
    world->transform()->set_position({960, 540, 0});
    world->AddComponent<RectTransform>()->sizeDelta = {1920, 1080};
    world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    Target("Bar", {960, 540}, {300, 300}, world->transform());
    events().Click({960, 540});
    EXPECT_EQ(log.front(), "Hud:down");
}

}  // namespace
