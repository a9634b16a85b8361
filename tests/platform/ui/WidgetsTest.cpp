#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;

namespace {

using ui_test::UiTest;

struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string who;
    Button* removeFrom = nullptr;
    void OnClick() { log->push_back(who); }
    void OnClickOnce() {
        log->push_back(who + " once");
        removeFrom->onClick.RemoveListener<&Listener::OnClickOnce>(this);
    }
    void OnOther() { log->push_back(who + " other"); }
};

class ButtonTest : public UiTest {
protected:
    Listener* MakeListener(const std::string& who) {
        auto* l = GameObject::Create(who)->AddComponent<Listener>();
        l->log = &log;
        l->who = who;
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(ButtonTest, ListenersAreIdentifiedByOperationAndTarget) {
    auto* button = Widget("Button", {960, 540}, {200, 100})->gameObject()->AddComponent<Button>();
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    button->onClick.AddListener<&Listener::OnClick>(a);
    button->onClick.AddListener<&Listener::OnClick>(b);
    button->onClick.AddListener<&Listener::OnOther>(a);
    button->onClick.AddListener<&Listener::OnClick>(a);  // duplicate: called twice
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a other", "a"}));

    log.clear();
    button->onClick.RemoveListener<&Listener::OnClick>(a);  // only (OnClick, a), both copies
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a other"}));
    EXPECT_TRUE(button->onClick.HasListener<&Listener::OnOther>(a));
    EXPECT_FALSE(button->onClick.HasListener<&Listener::OnClick>(a));
}

TEST_F(ButtonTest, ListenerRemovingItselfDuringTheClickRunsOnceAndOthersStillRun) {
    auto* button = Widget("Start", {960, 540}, {200, 100})->gameObject()->AddComponent<Button>();
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    a->removeFrom = button;
    button->onClick.AddListener<&Listener::OnClickOnce>(a);
    button->onClick.AddListener<&Listener::OnClick>(b);
    button->Click();
    button->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"a once", "b", "b"}));
}

TEST_F(ButtonTest, ClickDoesNothingUnlessInteractableEnabledAndAllowedByGroups) {
    auto* rt = Widget("Button", {960, 540}, {200, 100});
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* group = canvasObject->AddComponent<CanvasGroup>();

    struct Case {
        bool interactable, enabled, active, groupInteractable;
        int expected;
    } cases[] = {
        {true, true, true, true, 1},  {false, true, true, true, 0}, {true, false, true, true, 0},
        {true, true, false, true, 0}, {true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        button->interactable = c.interactable;
        button->set_enabled(c.enabled);
        rt->gameObject()->SetActive(c.active);
        group->interactable = c.groupInteractable;
        button->Click();
        EXPECT_EQ(clicks, c.expected) << c.interactable << c.enabled << c.active << c.groupInteractable;
    }
}

TEST_F(ButtonTest, DestroyedTargetIsSkippedAndFunctionListenersRemoveById) {
    auto* button = Widget("Button", {960, 540}, {200, 100})->gameObject()->AddComponent<Button>();
    Listener* a = MakeListener("a");
    button->onClick.AddListener<&Listener::OnClick>(a);
    int calls = 0;
    auto id = button->onClick.AddListener([&] { ++calls; });
    Object::Destroy(a->gameObject());
    Frames(1);
    button->Click();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(calls, 1);
    button->onClick.RemoveListener(id);
    button->Click();
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, ClonedButtonStartsWithoutRunTimeListeners) {
    auto* button = Widget("Button", {960, 540}, {200, 100})->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] {});
    auto* copy = GameObject::Instantiate(button->gameObject())->GetComponent<Button>();
    EXPECT_EQ(copy->onClick.listenerCount(), 0);
    EXPECT_EQ(button->onClick.listenerCount(), 1);
}

TEST_F(UiTest, ProgressBarValuesStayInTheirRanges) {
    auto* go = GameObject::Create("Bars");
    auto* seg = go->AddComponent<ProceduralProgressBar>();
    seg->set_segmentCount(5);
    struct Case {
        float in, value, fill;
    } segCases[] = {{-1, 0, 0}, {0, 0, 0}, {2.5f, 2.5f, 0.5f}, {5, 5, 1}, {7, 5, 1}};
    for (const Case& c : segCases) {
        seg->set_value(c.in);
        EXPECT_FLOAT_EQ(seg->value(), c.value) << c.in;
        EXPECT_FLOAT_EQ(seg->fillAmount(), c.fill) << c.in;
    }
    seg->set_value(5);
    seg->set_segmentCount(3);
    EXPECT_FLOAT_EQ(seg->value(), 3) << "a smaller count clamps the value";
    seg->set_segmentCount(0);
    EXPECT_EQ(seg->segmentCount(), 1);

    auto* pct = go->AddComponent<PercentProgressBar>();
    pct->set_value(1.5f);
    EXPECT_FLOAT_EQ(pct->value(), 1.0f);
    pct->SetPercent(25);
    EXPECT_FLOAT_EQ(pct->value(), 0.25f);
    EXPECT_FLOAT_EQ(pct->percent(), 25);
    pct->set_value(-0.1f);
    EXPECT_FLOAT_EQ(pct->value(), 0.0f);

    auto* image = go->AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->set_fillAmount(1.2f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->set_fillAmount(-3);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(UiTest, SliderNotifiesRealChangesOnly) {
    auto* slider = Widget("Slider", {960, 540}, {300, 40})->gameObject()->AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider->set_maxValue(10);
    slider->set_value(4);
    slider->set_value(4);   // no change, no call
    slider->set_value(20);  // clamped to 10
    slider->SetValueWithoutNotify(2);
    slider->set_maxValue(1);  // re-clamps and tells
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 1}));
    EXPECT_FLOAT_EQ(slider->value(), 1);
    slider->set_maxValue(10);
    slider->wholeNumbers = true;
    slider->set_value(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST_F(UiTest, UiParticleBurstEndsAfterItsDurationOnGameTime) {
    auto* p = Widget("Burst", {960, 540}, {10, 10})->gameObject()->AddComponent<UIParticle>();
    p->duration = 0.5f;
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    Time::set_timeScale(0);
    Frames(60);
    EXPECT_TRUE(p->isPlaying());
    Time::set_timeScale(1);
    Frames(31);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->playCount(), 2);
    p->loop = true;
    p->Play();
    Frames(60);
    EXPECT_TRUE(p->isPlaying());
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
}

// The state a button is drawn in, from its own switch, its groups and the pointer.
TEST_F(ButtonTest, StateFollowsInteractabilityAndThePointer) {
    auto* rect = Widget("Button", {960, 540}, {200, 100});
    rect->gameObject()->AddComponent<Image>();
    auto* button = rect->gameObject()->AddComponent<Button>();
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    EventSystem& events = EventSystem::Current();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal) << "no pointer yet";

    struct Step {
        const char* what;
        std::function<void()> act;
        SelectionState expected;
    } steps[] = {
        {"pointer over it",
         [&] {
             events.PointerMove({960, 540});
         },
         SelectionState::Highlighted},
        {"pointer elsewhere",
         [&] {
             events.PointerMove({100, 100});
         },
         SelectionState::Normal},
        {"pressed on it",
         [&] {
             events.PointerDown({960, 540});
         },
         SelectionState::Pressed},
        {"dragged off",
         [&] {
             events.PointerMove({100, 100});
         },
         SelectionState::Normal},
        {"dragged back",
         [&] {
             events.PointerMove({1000, 540});
         },
         SelectionState::Pressed},
        {"released",
         [&] {
             events.PointerUp({1000, 540});
         },
         SelectionState::Highlighted},
        {"pressed elsewhere, moved over it",
         [&] {
             events.PointerDown({100, 100}), events.PointerMove({960, 540});
         },
         SelectionState::Normal},
        {"released there",
         [&] {
             events.PointerUp({960, 540});
         },
         SelectionState::Highlighted},
        {"switched off", [&] { button->interactable = false; }, SelectionState::Disabled},
        {"switched on, group closed", [&] { button->interactable = true, group->interactable = false; },
         SelectionState::Disabled},
        {"group open", [&] { group->interactable = true; }, SelectionState::Highlighted},
    };
    for (Step& s : steps) {
        s.act();
        EXPECT_EQ(button->currentSelectionState(), s.expected) << s.what;
    }
    EXPECT_EQ(button->graphic(), rect->gameObject()->GetComponent<Image>()) << "the own image by default";
    auto* other = Widget("Other", {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
    button->targetGraphic = other;
    EXPECT_EQ(button->graphic(), other);
}

// A change of state fades its tint in over unscaled time, from wherever the last fade had got to.
TEST_F(ButtonTest, TintFadesToTheStateColour) {
    auto* rect = Widget("Button", {960, 540}, {200, 100});
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->colors.fadeDuration = 0.2f;
    button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(button->tint(), Color::white()) << "the first look is the state's own";
    button->interactable = false;
    EXPECT_EQ(button->tint(), Color::white()) << "the fade starts now";
    Time::set_timeScale(0);  // the fade runs on unscaled time, through a pause
    Frames(6, 0.1f / 6.0f);
    EXPECT_NEAR(button->tint().r, 0.75f, 0.02f);
    EXPECT_NEAR(button->tint().a, 0.75f, 0.02f);
    button->interactable = true;  // back, from half way
    EXPECT_NEAR(button->tint().r, 0.75f, 0.02f);
    Frames(12, 0.1f / 6.0f);
    EXPECT_EQ(button->tint(), Color::white());
    button->colors.fadeDuration = 0;
    button->colors.colorMultiplier = 2;
    button->interactable = false;
    EXPECT_EQ(button->tint(), (Color{1, 1, 1, 1})) << "no fade: at once, times the multiplier";
}

}  // namespace
