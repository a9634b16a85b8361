#include "content/RunOverlays.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "content/Audio.h"
#include "content/UiBuild.h"
#include "core/AudioManager.h"
#include "platform/core/ChildPath.h"
#include "services/AdController.h"
#include "services/AdForCoinPanel.h"
#include "services/AdForCoinPanelLayout.h"
#include "services/LinkOpener.h"
#include "services/NotificationManager.h"
#include "services/PrivacyPolicyPanel.h"
#include "services/PrivacyPolicyPanelLayout.h"
#include "ui/FPSDisplay.h"
#include "ui/GetMoreHeart.h"
#include "ui/GetMoreHeartLayout.h"
#include "ui/HeartManager.h"
#include "ui/HeartManagerLayout.h"
#include "ui/LeaveScreen.h"
#include "ui/LeaveScreenLayout.h"
#include "ui/MoveTutorial.h"
#include "ui/MoveTutorialLayout.h"
#include "ui/MuteButton.h"
#include "ui/PauseButton.h"
#include "ui/ReloadButton.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsOption.h"
#include "ui/SettingsOptionLayout.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPanelLayout.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Placed;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using ui::AddCaptionedButton;
using ui::AddImage;
using ui::AddText;
using ui::Rect;
using ui::SparesUpTo;
using ui::Stretch;

namespace {

// ---- Tuning of the overlays, in one place (pixels of a 1920 x 1080 canvas) ----
constexpr Vector2 kHeartsSize{200, 64};  // top right, between the route counter and the coin counter
constexpr Vector2 kHeartsPosition{-310, -40};
constexpr Vector2 kTopButtonSize{184, 60};  // a row under the coin and level counters, from the right
constexpr float kTopButtonY = -200;
constexpr float kTopButtonStep = 200;
constexpr Vector2 kPopupPanelSize{760, 460};
constexpr Vector2 kCloseSize{72, 72};
constexpr Vector2 kActionSize{320, 84};
constexpr Vector2 kToggleSize{180, 64};  // the knob rests 60 either side of its centre
constexpr Vector2 kKnobSize{56, 56};
constexpr Vector2 kJoystickHintSize{320, 320};  // over the HUD's joystick, bottom centre
constexpr Vector2 kJoystickHintPosition{0, 220};
constexpr Vector2 kHintKnobSize{130, 130};
constexpr float kHintKnobRadius = 100;        // the knob's circle, like a full push of the stick
constexpr float kHintCycleSeconds = 2.0f;     // of knob movement per cycle
constexpr Vector2 kHintCaptionSize{760, 70};  // right above the joystick hint
constexpr float kHintCaptionGap = 24;
// The movement panel: a light wash over the hint and its caption, filled in before they show.
constexpr Vector2 kMovementPanelSize{kHintCaptionSize.x + 40,
                                     kJoystickHintSize.y + kHintCaptionGap + kHintCaptionSize.y + 40};
constexpr Vector2 kMovementPanelPosition{0, kJoystickHintPosition.y - kJoystickHintSize.y / 2 - 20};
constexpr Vector2 kEndPointerSize{70, 70};  // under the route counter's finish flag
constexpr Vector2 kEndPointerPosition{350, -95};
// The objective's caption box hangs right under the pointer, clear of the buttons' row below it.
constexpr Vector2 kObjectiveSize{560, 60};
constexpr Vector2 kObjectivePosition{kEndPointerPosition.x, kEndPointerPosition.y - kEndPointerSize.y / 2};
constexpr int kHintFont = 40;
constexpr Vector2 kFpsSize{260, 40};  // top left, under the gas gauge
constexpr Vector2 kFpsPosition{40, -110};
constexpr Vector2 kNoticeSize{1100, 520};
constexpr int kSmallFont = 28;
constexpr int kLabelFont = 36;
constexpr int kTitleFont = 52;
constexpr int kStartupCanvasOrder = 10;            // the notice draws over the scene's own canvases
const Color kPanelColor{0.12f, 0.12f, 0.16f, 1};   // opaque: nothing under a popup shows through
const Color kNoticeColor{0.12f, 0.12f, 0.16f, 1};  // hides the loading screen beneath it
const Color kBackdropColor{0, 0, 0, 0.55f};
const Color kButtonColor{0.95f, 0.95f, 0.95f, 0.9f};  // mute and pause show red while active
const Color kActionColor{0.2f, 0.7f, 0.3f, 1};
const Color kCloseColor{0.8f, 0.2f, 0.2f, 1};
const Color kHeartColor{0.9f, 0.15f, 0.25f, 1};
const Color kToggleOn{0.2f, 0.7f, 0.3f, 1};
const Color kToggleOff{0.45f, 0.45f, 0.45f, 1};
const Color kHintColor{0, 0, 0, 0.5f};
const Color kHintWashColor{1, 1, 1, 0.12f};  // drawn over the hint: light enough to leave it readable
const Color kHintKnobColor{1, 1, 1, 0.85f};
const Color kPointerColor{0.95f, 0.85f, 0.2f, 1};
const Color kCoinColor{1.0f, 0.8f, 0.1f, 1};

/// The tutorial's art must never take a press meant for the joystick beneath it.
void NoPointer(Transform* t) {
    std::vector<engine::Graphic*> graphics;
    t->gameObject()->GetComponentsInChildren(graphics, /*includeInactive=*/true);
    for (engine::Graphic* g : graphics) g->raycastTarget = false;
}

RectTransform* TopButton(const char* name, Transform* hud, int slot, const char* caption) {
    RectTransform* rect =
        Rect(name, hud, {1, 1}, {1, 1}, kTopButtonSize, {-40 - kTopButtonStep * slot, kTopButtonY});
    AddCaptionedButton(rect, kButtonColor, caption, kSmallFont);
    rect->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->color = Color::black();
    return rect;
}

/// A closed popup over the whole screen: root with a canvas group and a backdrop, and the panel (scale 0)
/// at child `panelIndex`, spares before it.
RectTransform* PopupRoot(const char* name, Transform* hud, int panelIndex, RectTransform*& panel) {
    RectTransform* root = Stretch(name, hud);
    AddImage(root, kBackdropColor);
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    group->set_alpha(0.0f);
    group->interactable = false;
    group->blocksRaycasts = false;
    SparesUpTo(root->transform(), panelIndex);
    panel = Placed(Rect("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kPopupPanelSize), panelIndex);
    AddImage(panel, kPanelColor);
    panel->transform()->set_localScale(Vector3::zero());
    return root;
}

/// The inactive close button in a panel's top right corner.
engine::Button* CloseButton(Transform* parent) {
    RectTransform* rect = Rect("Close", parent, {1, 1}, {0.5f, 0.5f}, kCloseSize);
    engine::Button* button = AddCaptionedButton(rect, kCloseColor, "X", kLabelFont);
    rect->gameObject()->SetActive(false);
    return button;
}

engine::Text* TextAt(const char* name, Transform* parent, Vector2 position, Vector2 size, const char* text,
                     int font) {
    return AddText(Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position), text, font);
}

SettingsOption* Toggle(const char* name, Transform* panel, float y, const char* caption) {
    RectTransform* rect = Rect(name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, kToggleSize, {120, y});
    AddImage(rect, kToggleOn);
    rect->gameObject()->AddComponent<engine::Button>();
    // 0 caption (left of the toggle), 1 track, 2 knob.
    engine::Text* label = AddText(
        Rect("Caption", rect->transform(), {0, 0.5f}, {1, 0.5f}, {280, 64}, {-30, 0}), caption, kLabelFont);
    label->alignment = engine::TextAnchor::MiddleRight;
    label->raycastTarget = false;
    AddImage(Rect("Track", rect->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {kToggleSize.x - 20, 16}),
             kBackdropColor)
        ->raycastTarget = false;
    AddImage(Placed(Rect("Knob", rect->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kKnobSize, {60, 0}),
                    SettingsOptionLayout::kKnob),
             Color::white(), "knob")
        ->raycastTarget = false;
    auto* option = rect->gameObject()->AddComponent<SettingsOption>();
    option->onColor = kToggleOn;
    option->offColor = kToggleOff;
    return option;
}

/// The button's own snapshots, made once in the audio manager's mixer as copies of its normal and
/// muted mixes (null when the manager has no mixer).
std::shared_ptr<engine::AudioMixerSnapshot> ButtonSnapshot(
    const char* name, const std::shared_ptr<engine::AudioMixerSnapshot>& like) {
    std::shared_ptr<engine::AudioMixerGroup> master = FindMixerGroup("Master");
    std::shared_ptr<engine::AudioMixer> mixer = master ? master->mixer() : nullptr;
    if (!mixer || !like) return nullptr;
    if (auto existing = mixer->FindSnapshot(name)) return existing;
    auto snapshot = mixer->CreateSnapshot(name);
    for (std::string_view group : {std::string_view("Master"), kMusicGroup, kSfxGroup, kAmbianceGroup})
        if (auto g = mixer->FindGroup(group)) snapshot->SetVolume(*g, like->GetVolume(*g));
    return snapshot;
}

}  // namespace

UI::HeartManager* BuildHearts(Transform* hud) {
    using L = UI::HeartManagerLayout;
    // The labels, then the heart icon.
    RectTransform* hearts = Rect("Hearts", hud, {1, 1}, {1, 1}, kHeartsSize, kHeartsPosition);
    AddImage(hearts, kBackdropColor);
    RectTransform* labels = Placed(Stretch("Labels", hearts->transform()), L::kLabels);
    AddText(Placed(Rect("Count", labels->transform(), {0, 0.5f}, {0.5f, 0.5f}, {64, 64}, {32, 0}),
                   L::kCountLabel),
            "5", kLabelFont);
    AddText(
        Placed(Rect("Timer", labels->transform(), {1, 0.5f}, {1, 0.5f}, {150, 64}, {-10, 0}), L::kTimerLabel),
        "FULL", kLabelFont);
    AddImage(Rect("Icon", hearts->transform(), {0, 0.5f}, {1, 0.5f}, {56, 56}, {-8, 0}), kHeartColor,
             "icon_heart");
    return hearts->gameObject()->AddComponent<UI::HeartManager>();
}

RestartOverlays BuildRestart(Transform* hud) {
    RestartOverlays out;
    out.restartButton =
        TopButton("RestartButton", hud, 0, "RESTART")->gameObject()->AddComponent<UI::ReloadButton>();

    // Leave popup. Panel: title, message, heart icon, try again, close.
    using Leave = UI::LeaveScreenLayout;
    RectTransform* panel = nullptr;
    RectTransform* leave = PopupRoot("LeavePopup", hud, Leave::kPanel, panel);
    TextAt("Title", panel->transform(), {0, 150}, {700, 70}, "LEAVE THE LEVEL?", kTitleFont);
    TextAt("Message", panel->transform(), {0, 50}, {700, 60}, "Trying again costs one heart", kLabelFont);
    AddImage(Rect("Heart", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {0, -40}), kHeartColor,
             "icon_heart");
    AddCaptionedButton(
        Placed(Rect("TryAgain", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kActionSize, {0, -150}),
               Leave::kTryAgainButton),
        kActionColor, "TRY AGAIN", kLabelFont);
    Placed(CloseButton(panel->transform()), Leave::kCloseButton);
    out.leaveScreen = leave->gameObject()->AddComponent<UI::LeaveScreen>();

    // Out-of-hearts popup. Panel: info (title, timer, count box with its label), message, refill (caption,
    // coin price with its cost label, ad price), close.
    using More = UI::GetMoreHeartLayout;
    RectTransform* morePanel = nullptr;
    RectTransform* more = PopupRoot("OutOfHeartsPopup", hud, More::kPanel, morePanel);
    RectTransform* info = Placed(Stretch("Info", morePanel->transform()), More::kInfo);
    TextAt("Title", info->transform(), {0, 165}, {700, 70}, "OUT OF HEARTS", kTitleFont);
    Placed(TextAt("Timer", info->transform(), {0, 0}, {300, 60}, "30:00", kTitleFont), More::kTimerLabel);
    RectTransform* countBox = Placed(
        Rect("CountBox", info->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {0, 80}), More::kCountBox);
    AddImage(countBox, kHeartColor, "icon_heart");  // the count sits on the heart
    AddText(Placed(Stretch("Count", countBox->transform()), More::kCountLabel), "0", kLabelFont);
    TextAt("Message", morePanel->transform(), {0, -70}, {700, 50}, "until the next heart", kSmallFont);
    SparesUpTo(morePanel->transform(), More::kRefillButton);
    RectTransform* refill =
        Placed(Rect("Refill", morePanel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kActionSize, {0, -160}),
               More::kRefillButton);
    AddCaptionedButton(refill, kActionColor, "REFILL", kLabelFont);
    RectTransform* coin = Placed(
        Rect("CoinPrice", refill->transform(), {1, 0.5f}, {0, 0.5f}, {120, 60}, {10, 0}), More::kCoinPrice);
    AddText(Placed(Stretch("Cost", coin->transform()), More::kCostLabel), "0", kLabelFont);
    AddText(Placed(Rect("AdPrice", refill->transform(), {1, 0.5f}, {0, 0.5f}, {160, 60}, {10, 0}),
                   More::kAdPrice),
            "AD", kLabelFont);
    Placed(CloseButton(morePanel->transform()), More::kCloseButton);
    out.outOfHearts = more->gameObject()->AddComponent<UI::GetMoreHeart>();
    return out;
}

SettingsOverlays BuildSettings(Transform* hud) {
    SettingsOverlays out;
    out.button = TopButton("SettingsButton", hud, 1, "SETTINGS")
                     ->gameObject()
                     ->AddComponent<UI::Settings::SettingsButton>();

    // Root: the panel (title, toggles, policy link), then the close button.
    using L = UI::Settings::SettingsPanelLayout;
    RectTransform* panel = nullptr;
    RectTransform* root = PopupRoot("SettingsPopup", hud, L::kPanel, panel);
    TextAt("Title", panel->transform(), {0, 170}, {700, 70}, "SETTINGS", kTitleFont);
    out.sound = Toggle("Sound", panel->transform(), 80, "SOUND");
    out.sound->sound = true;
    out.music = Toggle("Music", panel->transform(), -10, "MUSIC");
    out.music->music = true;
    out.vibration = Toggle("Vibration", panel->transform(), -100, "VIBRATION");
    out.vibration->vibration = true;
    RectTransform* link =
        Rect("PrivacyPolicy", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 56}, {0, -185});
    AddCaptionedButton(link, kBackdropColor, "PRIVACY POLICY", kSmallFont);
    out.policyLink = link->gameObject()->AddComponent<UI::LinkOpener>();
    out.policyLink->url = UI::PrivacyPolicyAddress();
    SparesUpTo(root->transform(), L::kCloseButton);
    RectTransform* close = Placed(Rect("Close", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kCloseSize,
                                       {kPopupPanelSize.x / 2, kPopupPanelSize.y / 2}),
                                  L::kCloseButton);
    AddCaptionedButton(close, kCloseColor, "X", kLabelFont);
    close->gameObject()->SetActive(false);
    out.panel = root->gameObject()->AddComponent<UI::Settings::SettingsPanel>();
    return out;
}

MutePause BuildMuteAndPause(Transform* hud) {
    MutePause out;
    out.mute = TopButton("MuteButton", hud, 2, "MUTE")->gameObject()->AddComponent<UI::MuteButton>();
    if (Managers::AudioManager::IsInitialized()) {
        Managers::AudioManager* audio = Managers::AudioManager::Instance();
        out.mute->normalSnapshot = ButtonSnapshot("MuteButtonNormal", audio->normalSnapshot);
        out.mute->mutedSnapshot = ButtonSnapshot("MuteButtonMuted", audio->mutedSnapshot);
    }
    out.pause = TopButton("PauseButton", hud, 3, "PAUSE")->gameObject()->AddComponent<UI::PauseButton>();
    return out;
}

MoveTutorial* BuildMoveTutorial(Transform* hud) {
    // Root (hidden at the end) > panel: joystick hint (pad with the knob, caption box), movement mask,
    // objective mask, end pointer (with its caption). Each caption rides on what shows it, so it
    // shows only while its part of the tutorial does: the hint's on the hint, drawn before the movement
    // mask (which washes over both), the objective's on the objective mask, which reveals it as it fills.
    RectTransform* root = Stretch("Tutorial", hud);
    RectTransform* panel = Stretch("TutorialPanel", root->transform());
    using L = MoveTutorialLayout;
    RectTransform* hint = Placed(Rect("JoystickHint", panel->transform(), {0.5f, 0}, {0.5f, 0.5f},
                                      kJoystickHintSize, kJoystickHintPosition),
                                 L::kJoystickHint);
    hint->transform()->set_localScale(Vector3::zero());
    RectTransform* pad = Placed(Stretch("Pad", hint->transform()), L::kHintPad);
    AddImage(pad, kHintColor, "circle");  // round, as the joystick it stands for
    AddImage(Placed(Rect("Knob", pad->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kHintKnobSize), L::kKnob),
             kHintKnobColor, "knob");
    RectTransform* hintCaption =
        Rect("CaptionBox", hint->transform(), {0.5f, 1}, {0.5f, 0}, kHintCaptionSize, {0, kHintCaptionGap});
    AddImage(hintCaption, kHintColor);
    AddText(Stretch("Caption", hintCaption->transform()), "STEER WITH THE JOYSTICK", kHintFont);

    engine::Image* movement = AddImage(Placed(Rect("MovementMask", panel->transform(), {0.5f, 0}, {0.5f, 0},
                                                   kMovementPanelSize, kMovementPanelPosition),
                                              L::kMovementMask),
                                       kHintWashColor);
    engine::Image* objective = AddImage(Placed(Rect("ObjectiveMask", panel->transform(), {0.5f, 1}, {0.5f, 1},
                                                    kObjectiveSize, kObjectivePosition),
                                               L::kObjectiveMask),
                                        kHintColor);
    for (engine::Image* mask : {movement, objective}) {
        mask->type = engine::ImageType::Filled;
        mask->fillMethod = engine::FillMethod::Horizontal;
        mask->set_fillAmount(0.0f);
    }
    objective->gameObject()->AddComponent<engine::RectClip>()->byFill = true;
    AddText(Stretch("Caption", objective->transform()), "DRIVE TO THE FINISH", kHintFont);
    RectTransform* pointer = Placed(
        Rect("EndPointer", panel->transform(), {0.5f, 1}, {0.5f, 0.5f}, kEndPointerSize, kEndPointerPosition),
        L::kEndPointer);
    AddImage(pointer, kPointerColor, "icon_pointer");  // points up at the finish flag
    pointer->gameObject()->SetActive(false);
    NoPointer(root->transform());
    auto* tutorial = panel->gameObject()->AddComponent<MoveTutorial>();
    tutorial->radius = kHintKnobRadius;
    tutorial->duration = kHintCycleSeconds;
    return tutorial;
}

AdPlaceholders BuildAdPlaceholders(Transform* hud) {
    AdPlaceholders out;
    // Coin offer. Panel: info (title, message, coin icon, reward label), watch, close.
    using L = AdForCoinPanelLayout;
    RectTransform* panel = nullptr;
    RectTransform* offer = PopupRoot("CoinOfferPopup", hud, L::kPanel, panel);
    RectTransform* info = Placed(Stretch("Info", panel->transform()), L::kInfo);
    TextAt("Title", info->transform(), {0, 150}, {700, 70}, "FREE COINS", kTitleFont);
    TextAt("Message", info->transform(), {0, 60}, {700, 60}, "Watch an ad for coins", kLabelFont);
    AddImage(Rect("Coin", info->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {-50, -30}), kCoinColor,
             "icon_coin");
    Placed(TextAt("Reward", info->transform(), {40, -30}, {120, 64}, "0", kTitleFont), L::kRewardLabel);
    SparesUpTo(panel->transform(), L::kWatchButton);
    AddCaptionedButton(
        Placed(Rect("Watch", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kActionSize, {0, -150}),
               L::kWatchButton),
        kActionColor, "WATCH", kLabelFont);
    Placed(CloseButton(panel->transform()), L::kCloseButton);
    out.coinOffer = offer->gameObject()->AddComponent<AdForCoinPanel>();

    RectTransform* overlay = Stretch("AdBreak", hud);
    AddImage(overlay, Color::black());
    TextAt("Caption", overlay->transform(), {0, 0}, {900, 80}, "AD BREAK", kTitleFont)->raycastTarget = false;
    auto* group = overlay->gameObject()->AddComponent<engine::CanvasGroup>();
    group->set_alpha(0.0f);
    group->interactable = false;
    group->blocksRaycasts = false;
    out.adBreak = overlay->gameObject()->AddComponent<AdController>();
    return out;
}

UI::FPSDisplay* BuildFpsReadout(Transform* hud, bool show) {
    RectTransform* rect = Rect("FPS", hud, {0, 1}, {0, 1}, kFpsSize, kFpsPosition);
    AddText(rect, "", kSmallFont)->raycastTarget = false;
    auto* fps = rect->gameObject()->AddComponent<UI::FPSDisplay>();
    rect->gameObject()->SetActive(show);
    return fps;
}

bool FrameRateAskedFor() {
    const char* v = std::getenv(kShowFpsVariable);
    return v && *v && std::string_view(v) != "0";
}

RunOverlays BuildRunOverlays(Transform* hud, bool showFps) {
    RunOverlays out;
    out.tutorial = BuildMoveTutorial(hud);
    out.fps = BuildFpsReadout(hud, showFps);
    out.hearts = BuildHearts(hud);
    out.mutePause = BuildMuteAndPause(hud);
    out.restart = BuildRestart(hud);
    out.settings = BuildSettings(hud);
    // Every popup over every button, whichever builder made which.
    for (engine::Component* popup : {static_cast<engine::Component*>(out.restart.leaveScreen),
                                     static_cast<engine::Component*>(out.restart.outOfHearts),
                                     static_cast<engine::Component*>(out.settings.panel)})
        popup->transform()->SetSiblingIndex(hud->childCount() - 1);
    out.ads = BuildAdPlaceholders(hud);
    return out;
}

StartupServices BuildStartupServices() {
    StartupServices out;
    out.canvas = ui::ScreenCanvas("StartupCanvas", kStartupCanvasOrder);

    // Notice: title, text, policy link, then the accept button.
    RectTransform* notice =
        Rect("PrivacyNotice", out.canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kNoticeSize);
    AddImage(notice, kNoticeColor);
    TextAt("Title", notice->transform(), {0, 170}, {1000, 70}, "PRIVACY", kTitleFont);
    TextAt("Text", notice->transform(), {0, 60}, {1000, 120},
           "By playing you accept our privacy policy (also under Settings).", kLabelFont);
    RectTransform* link =
        Rect("PrivacyPolicy", notice->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 56}, {0, -40});
    AddCaptionedButton(link, kBackdropColor, "PRIVACY POLICY", kSmallFont);
    out.policyLink = link->gameObject()->AddComponent<UI::LinkOpener>();
    out.policyLink->url = UI::PrivacyPolicyAddress();
    SparesUpTo(notice->transform(), UI::PrivacyPolicyPanelLayout::kAcceptButton);
    AddCaptionedButton(
        Placed(Rect("Accept", notice->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kActionSize, {0, -160}),
               UI::PrivacyPolicyPanelLayout::kAcceptButton),
        kActionColor, "ACCEPT", kLabelFont);
    out.privacyNotice = notice->gameObject()->AddComponent<UI::PrivacyPolicyPanel>();

    out.notifications =
        GameObject::Create("NotificationManager")->AddComponent<Managers::NotificationManager>();
    return out;
}

}  // namespace content
