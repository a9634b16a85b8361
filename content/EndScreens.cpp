#include "content/EndScreens.h"

#include "content/HudCounters.h"
#include "content/UiBuild.h"
#include "economy/RewardPanel.h"
#include "ui/ButtonAnimation.h"
#include "ui/FailScreenController.h"
#include "ui/ShineMovement.h"
#include "ui/SuccessScreenController.h"

namespace content {

using engine::Color;
using engine::GameObject;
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
const Color kShineColor{1, 1, 1, 0.35f};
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
    ui::AddImage(rect, kShineColor)->set_enabled(false);  // shown by its sweeps
    auto* shine = rect->gameObject()->AddComponent<ShineMovement>();
    shine->moveDuration = kShineSeconds;
    return shine;
}

/// Row i of the reward panel: 0 the count, 1 the hidden reward object (0 its coins), 2 the caption.
void RewardRow(Transform* panel, const char* name, const char* caption, float y) {
    RectTransform* row = ui::Centered(name, panel, {kRewardSize.x, kRewardSize.y / 2}, {0, y});
    ui::Label("Count", row->transform(), {200, 80}, {-60, 0}, "0", kRewardFont);
    RectTransform* reward = ui::Centered("Reward", row->transform(), {200, 80}, {200, 0});
    ui::AddText(ui::Stretch("Coins", reward->transform()), "0", kRewardFont)->color = kCoinColor;
    reward->gameObject()->SetActive(false);
    ui::Label("Caption", row->transform(), {240, 80}, {-250, 0}, caption, kRewardFont);
}

RewardPanel* Reward(Transform* parent, Vector2 position) {
    RectTransform* panel = ui::Centered("RewardPanel", parent, kRewardSize, position);
    RewardRow(panel->transform(), "Kills", "ZOMBIES", kRewardSize.y / 4);
    RewardRow(panel->transform(), "Distance", "DISTANCE", -kRewardSize.y / 4);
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
    RectTransform* root = Screen("FailScreen", canvas);
    Transform* t = root->transform();
    ui::AddImage(ui::Stretch("Background", t), kBackdrop);
    BuildFollowingCoinCounter(t);  // over the HUD's own

    RectTransform* panel = ui::Centered("Panel", t, kPanelSize, kPanelPosition);
    ui::AddImage(panel, kPanelColor);
    panel->transform()->set_localScale(Vector3::zero());
    Transform* p = panel->transform();
    RectTransform* bodyBox = ui::Centered("BodyBox", p, kBodySize, kBodyPosition);
    ui::Label("Body", bodyBox->transform(), kBodySize, {}, "", kBodyFont);
    ui::AddImage(ui::Centered("TryAgainCavity", p, kButtonSize + Vector2{16, 16}, kTryAgainPosition),
                 kCavityColor);
    ui::AddImage(ui::Rect("Frame", p, {0.5f, 1}, {0.5f, 1}, {kPanelSize.x, kHeaderHeight}), kFrameColor);
    RectTransform* headerBox = ui::Rect("HeaderBox", p, {0.5f, 1}, {0.5f, 1}, {kPanelSize.x, kHeaderHeight});
    ui::AddImage(ui::Rect("Icon", headerBox->transform(), {0, 0.5f}, {0, 0.5f}, {96, 96}, {kIconInset, 0}),
                 kTextColor, "icon_fail");
    ui::Label("Header", headerBox->transform(), {700, kHeaderHeight}, {}, "", kTitleFont);

    RectTransform* upgrade = ButtonAt("UpgradeButton", p, kUpgradeButtonPosition, kUpgradeColor, "UPGRADE");
    // Inside the button's width, so that the try-again button beside it never covers it.
    RectTransform* price = ui::Rect("Price", upgrade->transform(), {1, 1}, {1, 0.5f}, kPriceSize);
    ui::AddImage(price, kPanelColor);
    ui::Label("PriceLabel", price->transform(), kPriceSize, {}, "0", kBodyFont);
    Shine(upgrade->transform());
    upgrade->gameObject()->SetActive(false);

    RectTransform* tryAgain = ButtonAt("TryAgainButton", p, kTryAgainPosition, kTryAgainColor, "TRY AGAIN");
    tryAgain->gameObject()->SetActive(false);
    Reward(p, kFailRewardPosition);
    return root->gameObject()->AddComponent<UI::FailScreenController>();
}

UI::SuccessScreenController* BuildSuccessScreen(Transform* canvas) {
    RectTransform* root = Screen("SuccessScreen", canvas);
    Transform* t = root->transform();
    RectTransform* background = ui::Stretch("Background", t);
    ui::AddImage(background, kBackdrop);
    // The panel that the screen's texts stand on, under the backdrop's object so that it draws first.
    ui::AddImage(ui::Centered("Panel", background->transform(), kPanelSize, kPanelPosition), kPanelColor);

    RectTransform* banner = ui::Centered("LevelComplete", t, kBannerSize, kBannerPosition);
    banner->transform()->set_localScale(Vector3::zero());
    ui::AddImage(ui::Stretch("Ribbon", banner->transform()), kBannerColor);
    ui::Label("Caption", banner->transform(), kBannerCaptionSize, kBannerCaptionPosition, "LEVEL COMPLETE",
              kTitleFont);
    RectTransform* icon = ui::Rect("CompleteIcon", banner->transform(), {0, 0.5f}, {0, 0.5f},
                                   kCompleteIconSize, {kIconInset, 0});
    ui::AddImage(icon, kCoinColor, "icon_complete");
    icon->gameObject()->SetActive(false);

    RectTransform* message =
        ui::Label("Message", t, kMessageSize, kMessagePosition, "YOU MADE IT!", kBodyFont);
    message->gameObject()->SetActive(false);

    RectTransform* next = ButtonAt("ContinueButton", t, kContinuePosition, kBannerColor, "CONTINUE");
    next->transform()->set_localScale(Vector3::zero());
    Shine(next->transform());

    Burst("BurstLeft", t, {-kBurstPosition.x, kBurstPosition.y});
    Burst("BurstRight", t, kBurstPosition);
    Reward(t, kSuccessRewardPosition);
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
