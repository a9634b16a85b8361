#include <gtest/gtest.h>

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

}  // namespace
