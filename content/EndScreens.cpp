#include "content/EndScreens.h"

#include "content/HudCounters.h"
#include "content/UiBuild.h"
#include "economy/RewardPanel.h"
#include "economy/RewardPanelLayout.h"
#include "platform/core/ChildPath.h"
#include "ui/ButtonAnimation.h"
#include "ui/FailScreenController.h"
#include "ui/FailScreenLayout.h"
#include "ui/ShineMovement.h"
#include "ui/SuccessScreenController.h"
#include "ui/SuccessScreenLayout.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Placed;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- Tuning of the end screens, in one place (pixels of a 1920 x 1080 canvas) ----
// Both panels stand between the HUD's top rows (the counters and the buttons under them end 200 below the
// top edge) and the bottom of the screen, so no HUD text is cut at their edges.
constexpr Vector2 kPanelSize{900, 700};
constexpr Vector2 kPanelPosition{0, -90};  // from the screen's centre: 100 to 800 up from the bottom
constexpr float kHeaderHeight = 150;       // the fail panel's header band, at its top
constexpr Vector2 kBodySize{800, 120};
constexpr Vector2 kBodyPosition{0, 140};   // under the header
constexpr Vector2 kBannerSize{1000, 170};  // across the success panel's top, wider than it
constexpr Vector2 kBannerPosition{0, kPanelPosition.y + kPanelSize.y / 2 - kBannerSize.y / 2};
constexpr Vector2 kBannerCaptionSize{780, 170};  // right of the completion icon
constexpr Vector2 kBannerCaptionPosition{60, 0};
constexpr Vector2 kCompleteIconSize{120, 120};
constexpr float kIconInset = 30;  // the header's and the banner's icons, from their left edge
constexpr Vector2 kMessageSize{800, 80};
constexpr Vector2 kMessagePosition{0, 40};
constexpr Vector2 kButtonSize{380, 110};
constexpr Vector2 kUpgradeButtonPosition{-210, -265};  // fail panel, bottom left
constexpr Vector2 kTryAgainPosition{210, -265};        // fail panel, bottom right
constexpr Vector2 kContinuePosition{0, -355};          // from the screen's centre, success panel's bottom
constexpr Vector2 kPriceSize{90, 56};                  // on the upgrade button's top right corner
constexpr Vector2 kRewardSize{640, 220};
constexpr Vector2 kFailRewardPosition{0, -50};
constexpr Vector2 kSuccessRewardPosition{0, -130};
constexpr Vector2 kBurstPosition{500, kBannerPosition.y};  // either end of the banner
constexpr Vector2 kShineSize{60, 140};
constexpr float kShineStart = -420.0f;  // local x where each sweep starts; it sweeps 800 to the right
constexpr float kShineSeconds = 0.6f;   // one sweep
constexpr float kBurstSeconds = 1.2f;
constexpr int kTitleFont = 84, kBodyFont = 40, kButtonFont = 44, kRewardFont = 40;
const Color kBackdrop{0, 0, 0, 0.6f};
const Color kPanelColor{0.16f, 0.17f, 0.2f, 1};  // opaque: the HUD under it never shows through
const Color kFrameColor{0.85f, 0.2f, 0.15f, 1};
const Color kBannerColor{0.2f, 0.7f, 0.3f, 1};
const Color kUpgradeColor{0.95f, 0.65f, 0.1f, 1};
const Color kTryAgainColor{0.3f, 0.55f, 0.95f, 1};
const Color kCavityColor{0, 0, 0, 0.35f};
const Color kShineColor{1, 1, 0.92f, 0.6f};
const Color kCoinColor{1.0f, 0.82f, 0.2f, 1};
const Color kTextColor{1, 1, 1, 1};

/// Faded out, not interactive and letting taps through until its controller opens it.
RectTransform* Screen(const char* name, Transform* canvas) {
    RectTransform* root = ui::Stretch(name, canvas);
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    group->set_alpha(0.0f);
    group->interactable = false;
    group->blocksRaycasts = false;
    return root;
}

/// A button with press feedback and a caption at child 0.
RectTransform* ButtonAt(const char* name, Transform* parent, Vector2 position, Color color,
                        const char* caption) {
    RectTransform* rect = ui::Centered(name, parent, kButtonSize, position);
    ui::AddImage(rect, color);
    rect->gameObject()->AddComponent<engine::Button>();
    rect->gameObject()->AddComponent<UI::MainMenu::ButtonAnimation>();
    ui::Label("Caption", rect->transform(), kButtonSize, {}, caption, kButtonFont);
    return rect;
}

ShineMovement* Shine(Transform* button) {
    RectTransform* rect = ui::Centered("Shine", button, kShineSize, {kShineStart, 0});
    engine::Image* image = ui::AddImage(rect, kShineColor, "shine");
    image->set_enabled(false);  // shown by its sweeps
    // Seen only over its button: it starts and rests beyond the button's edges.
    rect->gameObject()->AddComponent<engine::RectClip>()->area =
        button->gameObject()->GetComponent<RectTransform>();
    auto* shine = rect->gameObject()->AddComponent<ShineMovement>();
    shine->moveDuration = kShineSeconds;
    return shine;
}

/// A row of the reward panel: the count, the hidden reward object with its coins, then the caption.
void RewardRow(Transform* panel, int index, const char* name, const char* caption, float y) {
    using L = RewardPanelLayout;
    RectTransform* row = Placed(ui::Centered(name, panel, {kRewardSize.x, kRewardSize.y / 2}, {0, y}), index);
    Placed(ui::Label("Count", row->transform(), {200, 80}, {-60, 0}, "0", kRewardFont), L::kCount);
    RectTransform* reward = Placed(ui::Centered("Reward", row->transform(), {200, 80}, {200, 0}), L::kReward);
    ui::AddText(Placed(ui::Stretch("Coins", reward->transform()), L::kCoins), "0", kRewardFont)->color =
        kCoinColor;
    reward->gameObject()->SetActive(false);
    ui::Label("Caption", row->transform(), {240, 80}, {-250, 0}, caption, kRewardFont);
}

RewardPanel* Reward(Transform* parent, Vector2 position) {
    RectTransform* panel = ui::Centered("RewardPanel", parent, kRewardSize, position);
    RewardRow(panel->transform(), RewardPanelLayout::kKillRow, "Kills", "ZOMBIES", kRewardSize.y / 4);
    RewardRow(panel->transform(), RewardPanelLayout::kDistanceRow, "Distance", "DISTANCE",
              -kRewardSize.y / 4);
    panel->transform()->set_localScale(Vector3::zero());  // popped in by the count
    return panel->gameObject()->AddComponent<RewardPanel>();
}

engine::UIParticle* Burst(const char* name, Transform* parent, Vector2 position) {
    auto* burst =
        ui::Centered(name, parent, {300, 300}, position)->gameObject()->AddComponent<engine::UIParticle>();
    burst->duration = kBurstSeconds;
    return burst;
}

}  // namespace

UI::FailScreenController* BuildFailScreen(Transform* canvas) {
    using L = UI::FailScreenLayout;
    RectTransform* root = Screen("FailScreen", canvas);
    Transform* t = root->transform();
    ui::AddImage(Placed(ui::Stretch("Background", t), L::kBackground), kBackdrop);
    BuildFollowingCoinCounter(t);  // over the HUD's own

    RectTransform* panel = Placed(ui::Centered("Panel", t, kPanelSize, kPanelPosition), L::kPanel);
    ui::AddImage(panel, kPanelColor);
    panel->transform()->set_localScale(Vector3::zero());
    Transform* p = panel->transform();
    RectTransform* bodyBox = Placed(ui::Centered("BodyBox", p, kBodySize, kBodyPosition), L::kBodyBox);
    Placed(ui::Label("Body", bodyBox->transform(), kBodySize, {}, "", kBodyFont), L::kBodyText);
    RectTransform* cavity =
        Placed(ui::Centered("TryAgainCavity", p, kButtonSize + Vector2{16, 16}, kTryAgainPosition),
               L::kTryAgainCavity);
    ui::AddImage(cavity, kCavityColor);
    ui::AddImage(ui::Rect("Frame", p, {0.5f, 1}, {0.5f, 1}, {kPanelSize.x, kHeaderHeight}), kFrameColor);
    RectTransform* headerBox =
        Placed(ui::Rect("HeaderBox", p, {0.5f, 1}, {0.5f, 1}, {kPanelSize.x, kHeaderHeight}), L::kHeaderBox);
    ui::AddImage(ui::Rect("Icon", headerBox->transform(), {0, 0.5f}, {0, 0.5f}, {96, 96}, {kIconInset, 0}),
                 kTextColor, "icon_fail");
    Placed(ui::Label("Header", headerBox->transform(), {700, kHeaderHeight}, {}, "", kTitleFont),
           L::kHeaderText);

    RectTransform* upgrade = Placed(
        ButtonAt("UpgradeButton", p, kUpgradeButtonPosition, kUpgradeColor, "UPGRADE"), L::kUpgradeButton);
    // Inside the button's width, so that the try-again button beside it never covers it.
    RectTransform* price =
        Placed(ui::Rect("Price", upgrade->transform(), {1, 1}, {1, 0.5f}, kPriceSize), L::kUpgradePrice);
    ui::AddImage(price, kPanelColor);
    Placed(ui::Label("PriceLabel", price->transform(), kPriceSize, {}, "0", kBodyFont), L::kPriceText);
    Placed(Shine(upgrade->transform()), L::kUpgradeShine);
    upgrade->gameObject()->SetActive(false);

    RectTransform* tryAgain = Placed(
        ButtonAt("TryAgainButton", p, kTryAgainPosition, kTryAgainColor, "TRY AGAIN"), L::kTryAgainButton);
    tryAgain->gameObject()->SetActive(false);
    Placed(Reward(p, kFailRewardPosition), L::kRewardPanel);
    return root->gameObject()->AddComponent<UI::FailScreenController>();
}

UI::SuccessScreenController* BuildSuccessScreen(Transform* canvas) {
    using L = UI::SuccessScreenLayout;
    RectTransform* root = Screen("SuccessScreen", canvas);
    Transform* t = root->transform();
    RectTransform* background = Placed(ui::Stretch("Background", t), L::kBackground);
    ui::AddImage(background, kBackdrop);
    // The panel that the screen's texts stand on, under the backdrop's object so that it draws first.
    ui::AddImage(ui::Centered("Panel", background->transform(), kPanelSize, kPanelPosition), kPanelColor);

    RectTransform* banner =
        Placed(ui::Centered("LevelComplete", t, kBannerSize, kBannerPosition), L::kBanner);
    banner->transform()->set_localScale(Vector3::zero());
    ui::AddImage(ui::Stretch("Ribbon", banner->transform()), kBannerColor);
    ui::Label("Caption", banner->transform(), kBannerCaptionSize, kBannerCaptionPosition, "LEVEL COMPLETE",
              kTitleFont);
    RectTransform* icon = Placed(ui::Rect("CompleteIcon", banner->transform(), {0, 0.5f}, {0, 0.5f},
                                          kCompleteIconSize, {kIconInset, 0}),
                                 L::kCompleteIcon);
    ui::AddImage(icon, kCoinColor, "icon_complete");
    icon->gameObject()->SetActive(false);

    RectTransform* message = Placed(
        ui::Label("Message", t, kMessageSize, kMessagePosition, "YOU MADE IT!", kBodyFont), L::kMessage);
    message->gameObject()->SetActive(false);

    RectTransform* next = Placed(ButtonAt("ContinueButton", t, kContinuePosition, kBannerColor, "CONTINUE"),
                                 L::kContinueButton);
    next->transform()->set_localScale(Vector3::zero());
    Placed(Shine(next->transform()), L::kContinueShine);

    Placed(Burst("BurstLeft", t, {-kBurstPosition.x, kBurstPosition.y}), L::kBurstLeft);
    Placed(Burst("BurstRight", t, kBurstPosition), L::kBurstRight);
    Placed(Reward(t, kSuccessRewardPosition), L::kRewardPanel);
    BuildFollowingCoinCounter(t);  // over the HUD's own
    return root->gameObject()->AddComponent<UI::SuccessScreenController>();
}

EndScreens BuildEndScreens(Transform* canvas) {
    EndScreens screens;
    screens.fail = BuildFailScreen(canvas);
    screens.success = BuildSuccessScreen(canvas);
    return screens;
}

}  // namespace content
