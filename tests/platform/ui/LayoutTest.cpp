#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"

using namespace engine;

namespace {

using ui_test::UiTest;

TEST_F(UiTest, RootCanvasCoversTheScreen) {
    auto* rt = canvasObject->GetComponent<RectTransform>();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_EQ(c[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(c[2], (Vector3{1920, 1080, 0}));
}

TEST_F(UiTest, AnchoredPositionIsMeasuredFromTheAnchors) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored;
        Vector2 expectedScreenCenter;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 540}},  // middle
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {60, 70}},        // bottom-left corner, pivot at its own corner
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {1860, 1010}},  // top-right
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {960, 640}},  // stretched across
    };
    for (const Case& c : cases) {
        auto* rt = Widget("W", {0, 0}, {100, 100});
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->set_anchoredPosition(c.anchored);
        Vector2 center = rt->screenCenter();
        EXPECT_NEAR(center.x, c.expectedScreenCenter.x, 1e-3f);
        EXPECT_NEAR(center.y, c.expectedScreenCenter.y, 1e-3f);
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchored.x, 1e-3f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchored.y, 1e-3f);
    }
}

TEST_F(UiTest, StretchedRectTakesItsSizeFromTheParent) {
    auto* panel = Widget("Panel", {960, 540}, {400, 200});
    auto* fill = Widget("Fill", {960, 540}, {-20, -10}, panel->transform());
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    EXPECT_EQ(fill->size(), (Vector2{380, 190}));
}

TEST_F(UiTest, LocalScaleShrinksTheHitArea) {
    auto* rt = Widget("Button", {960, 540}, {200, 100});
    EXPECT_TRUE(rt->ContainsScreenPoint({1050, 540}));
    rt->transform()->set_localScale({0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(rt->ContainsScreenPoint({1050, 540}));
    EXPECT_TRUE(rt->ContainsScreenPoint({1000, 540}));
    rt->transform()->set_localScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsScreenPoint({960, 540})) << "scaled to nothing is hidden";
}

TEST_F(UiTest, CanvasGroupsCombineUpTheTree) {
    auto* outer = Widget("Outer", {960, 540}, {100, 100});
    auto* inner = Widget("Inner", {960, 540}, {50, 50}, outer->transform());
    auto* og = outer->gameObject()->AddComponent<CanvasGroup>();
    og->set_alpha(0.5f);
    auto* ig = inner->gameObject()->AddComponent<CanvasGroup>();
    ig->set_alpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.25f);

    og->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->gameObject()));
    ig->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner->gameObject()));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.5f);

    og->set_alpha(3.0f);
    EXPECT_FLOAT_EQ(og->alpha(), 1.0f);
}

// A canvas in the world is sized by its own rectangle and placed where its object stands, not spread
// over the screen; drawing finds it among the enabled canvases however deep it sits.
TEST_F(UiTest, WorldSpaceCanvasKeepsItsOwnSizeAndPlace) {
    auto* vehicle = GameObject::Create("Vehicle");
    vehicle->transform()->set_position({10, 0, 20});
    auto* bars = GameObject::Create("Bars", vehicle->transform());
    bars->transform()->set_localPosition({0, 2, 0});
    auto* rect = bars->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 60};
    auto* world = bars->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    bars->transform()->set_localScale({0.01f, 0.01f, 0.01f});
    EXPECT_EQ(rect->size(), (Vector2{200, 60}));
    Vector3 c[4];
    rect->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 9.0f, 1e-4f);
    EXPECT_NEAR(c[2].x, 11.0f, 1e-4f);
    EXPECT_NEAR(c[2].y, 2.3f, 1e-4f);

    // A root canvas in the world is left where it was put.
    auto* sign = GameObject::Create("Sign");
    sign->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    auto* signCanvas = sign->AddComponent<Canvas>();
    signCanvas->renderMode = RenderMode::WorldSpace;
    sign->transform()->set_position({0, 5, 0});
    signCanvas->Awake();
    EXPECT_EQ(sign->transform()->position(), (Vector3{0, 5, 0}));
    EXPECT_EQ(sign->GetComponent<RectTransform>()->size(), (Vector2{100, 100}));

    auto listed = [](Canvas* which) {
        const auto& all = Canvas::Enabled();
        return std::count(all.begin(), all.end(), which);
    };
    EXPECT_EQ(listed(world), 1);
    EXPECT_EQ(listed(canvas), 1);
    vehicle->SetActive(false);
    EXPECT_EQ(listed(world), 0);
    vehicle->SetActive(true);
    world->set_enabled(false);
    EXPECT_EQ(listed(world), 0);
    world->set_enabled(true);
    EXPECT_EQ(listed(world), 1);
    Object::Destroy(vehicle);
    Frames(1);
    EXPECT_EQ(listed(world), 0);
}

}  // namespace
