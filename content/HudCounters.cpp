#include "content/HudCounters.h"

#include "content/UiBuild.h"
#include "platform/core/ChildPath.h"
#include "ui/CoinCounter.h"
#include "ui/CoinCounterLayout.h"
#include "ui/LevelNumber.h"
#include "ui/LevelNumberLayout.h"
#include "ui/VersionCatcher.h"

namespace content {

using engine::Color;
using engine::Placed;
using engine::Vector2;

namespace {

// ---- Tuning of the counters, in one place (pixels of a 1920 x 1080 canvas) ----
constexpr Vector2 kCoinSize{260, 64};
constexpr Vector2 kCoinPosition{-40, -40};  // from the top right corner
constexpr Vector2 kDayPosition{-40, -120};  // below the coins
constexpr Vector2 kDaySize{260, 56};
constexpr Vector2 kVersionPosition{20, 12};  // from the bottom left corner
constexpr Vector2 kVersionSize{200, 32};
constexpr int kCoinFont = 40;
constexpr int kDayFont = 36;
constexpr int kVersionFont = 20;
constexpr float kCoinBurstSeconds = 1.0f;  // the coin particles of an increase
const Color kCoinBackground{0, 0, 0, 0.45f};
const Color kCoverBackground{0.1f, 0.1f, 0.12f, 1};  // a following counter hides whatever counter is under it
const Color kCoinColor{1.0f, 0.82f, 0.2f, 1};
const Color kDayColor{1, 1, 1, 1};
const Color kVersionColor{1, 1, 1, 0.5f};

CoinCounter* CoinCounterAt(engine::RectTransform* root, Color background) {
    using L = CoinCounterLayout;
    ui::AddImage(root, background);
    engine::RectTransform* box = Placed(ui::Stretch("Box", root->transform()), L::kBox);
    ui::AddText(Placed(ui::Stretch("Number", box->transform()), L::kNumber), "0", kCoinFont)->color =
        kCoinColor;
    auto* particles = Placed(ui::Stretch("CoinParticles", box->transform()), L::kParticles)
                          ->gameObject()
                          ->AddComponent<engine::UIParticle>();
    particles->duration = kCoinBurstSeconds;
    // The ad button offers nothing: no image, so it draws nothing and takes no taps.
    Placed(ui::Rect("AdButton", root->transform(), {0, 0.5f}, {1, 0.5f}, {kCoinSize.y, kCoinSize.y}),
           L::kAdButton)
        ->gameObject()
        ->AddComponent<engine::Button>();
    return root->gameObject()->AddComponent<CoinCounter>();
}

}  // namespace

HudCounters BuildHudCounters(engine::Transform* canvas) {
    HudCounters c;
    c.coins = CoinCounterAt(ui::Rect("CoinCounter", canvas, {1, 1}, {1, 1}, kCoinSize, kCoinPosition),
                            kCoinBackground);
    engine::RectTransform* day = ui::Rect("LevelNumber", canvas, {1, 1}, {1, 1}, kDaySize, kDayPosition);
    ui::AddText(Placed(ui::Stretch("Label", day->transform()), LevelNumberLayout::kLabel), "DAY 1", kDayFont)
        ->color = kDayColor;
    c.day = day->gameObject()->AddComponent<LevelNumber>();
    c.version = BuildVersionLabel(canvas);
    return c;
}

CoinCounter* BuildFollowingCoinCounter(engine::Transform* parent) {
    CoinCounter* counter = CoinCounterAt(
        ui::Rect("CoinCounter", parent, {1, 1}, {1, 1}, kCoinSize, kCoinPosition), kCoverBackground);
    counter->isOnEndScreen = true;
    return counter;
}

VersionCatcher* BuildVersionLabel(engine::Transform* canvas) {
    engine::RectTransform* rect = ui::Rect("Version", canvas, {0, 0}, {0, 0}, kVersionSize, kVersionPosition);
    ui::AddText(rect, "v.", kVersionFont)->color = kVersionColor;
    return rect->gameObject()->AddComponent<VersionCatcher>();
}

}  // namespace content
