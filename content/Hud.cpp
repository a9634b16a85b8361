#include "content/Hud.h"

#include "content/UiBuild.h"

#include "platform/core/ChildPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "ui/GasBar.h"
#include "ui/GasBarLayout.h"
#include "ui/StartButton.h"
#include "ui/TargetCounter.h"
#include "ui/TargetCounterLayout.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Placed;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;
using ui::AddImage;
using ui::AddText;

namespace {

// ---- Tuning of the HUD layout, in one place (pixels of a 1920 x 1080 canvas) ----
constexpr Vector2 kGaugeSize{420, 56};  // gas gauge, top left
constexpr Vector2 kGaugePosition{40, -40};
constexpr Vector2 kRouteSize{640, 40};  // route counter, top centre
constexpr Vector2 kRoutePosition{0, -40};
constexpr Vector2 kIconSize{56, 56};
constexpr Vector2 kJoystickSize{320, 320};  // bottom centre
constexpr Vector2 kJoystickPosition{0, 220};
constexpr Vector2 kKnobSize{130, 130};
constexpr int kLabelFont = 36;
constexpr int kStartFont = 72;
const Color kGasColor{0.95f, 0.75f, 0.1f, 1};
const Color kRouteColor{0.3f, 0.85f, 0.35f, 1};
const Color kWarningColor{0.95f, 0.15f, 0.1f, 1};
const Color kBarBackground{0, 0, 0, 0.5f};
const Color kOverlayColor{0, 0, 0, 0.35f};
const Color kKnobColor{1, 1, 1, 0.8f};
const Color kPadColor{1, 1, 1, 0.25f};

/// A bar (value 0..1) with a background, a filled image and, at child 2, a label, as the gauge reads it.
RectTransform* Bar(const char* name, Transform* parent, Vector2 size, Color color, const char* label) {
    RectTransform* bar = ui::Rect(name, parent, {0, 0.5f}, {0, 0.5f}, size, {kIconSize.x + 10, 0});
    bar->gameObject()->AddComponent<engine::PercentProgressBar>();
    AddImage(ui::Stretch("Background", bar->transform()), kBarBackground);
    Image* fill = AddImage(ui::Stretch("Fill", bar->transform()), color);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    AddText(Placed(ui::Stretch("Label", bar->transform()), GasBarLayout::kBarLabel), label, kLabelFont);
    return bar;
}

}  // namespace

Hud BuildHud(bool tutorialLevel) {
    Hud hud;
    hud.canvas = ui::ScreenCanvas("HUD", 0);
    Transform* root = hud.canvas->transform();

    // Gas gauge: 0 icon, 1 bar (its label at child 2), 2 caption, 3 low-gas warning.
    RectTransform* gauge = ui::Rect("GasBar", root, {0, 1}, {0, 1}, kGaugeSize, kGaugePosition);
    AddImage(ui::Rect("Icon", gauge->transform(), {0, 0.5f}, {0, 0.5f}, kIconSize), kGasColor, "icon_gas");
    Placed(Bar("Bar", gauge->transform(), {kGaugeSize.x - kIconSize.x - 10, kGaugeSize.y}, kGasColor, "100"),
           GasBarLayout::kBar);
    AddText(ui::Rect("Caption", gauge->transform(), {1, 0.5f}, {0, 0.5f}, {80, kGaugeSize.y}), "%",
            kLabelFont);
    RectTransform* warning = Placed(ui::Rect("Warning", gauge->transform(), {0, 0.5f}, {0, 0.5f}, kIconSize),
                                    GasBarLayout::kWarning);
    AddImage(warning, kWarningColor, "icon_gas");  // blinks the can red, over the yellow one
    warning->gameObject()->SetActive(false);
    hud.gasBar = gauge->gameObject()->AddComponent<GasBar>();
    hud.gasBar->isTutorial = tutorialLevel;

    // Route counter: 0 start flag, 1 bar, 2 finish flag, 3 percent label.
    RectTransform* route = ui::Rect("TargetCounter", root, {0.5f, 1}, {0.5f, 1}, kRouteSize, kRoutePosition);
    AddImage(ui::Rect("StartFlag", route->transform(), {0, 0.5f}, {1, 0.5f}, kIconSize), kRouteColor,
             "icon_flag_start");
    RectTransform* routeBar =
        Placed(ui::Rect("Bar", route->transform(), {0, 0}, {0.5f, 0.5f}, {0, 0}), TargetCounterLayout::kBar);
    routeBar->anchorMax = {1, 1};
    routeBar->set_anchoredPosition({0, 0});  // centred for the stretched anchors
    routeBar->gameObject()->AddComponent<engine::PercentProgressBar>();
    AddImage(ui::Stretch("Background", routeBar->transform()), kBarBackground);
    Image* routeFill = AddImage(ui::Stretch("Fill", routeBar->transform()), kRouteColor);
    routeFill->type = engine::ImageType::Filled;
    routeFill->fillMethod = engine::FillMethod::Horizontal;
    AddImage(ui::Rect("FinishFlag", route->transform(), {1, 0.5f}, {0, 0.5f}, kIconSize), kRouteColor,
             "icon_flag_finish");
    AddText(Placed(ui::Rect("Percent", route->transform(), {0.5f, 0}, {0.5f, 1}, {200, 50}),
                   TargetCounterLayout::kPercentLabel),
            "0%", kLabelFont);
    hud.targetCounter = route->gameObject()->AddComponent<TargetCounter>();

    // Joystick with its knob.
    RectTransform* pad =
        ui::Rect("Joystick", root, {0.5f, 0}, {0.5f, 0.5f}, kJoystickSize, kJoystickPosition);
    AddImage(pad, kPadColor);
    RectTransform* knob = ui::Rect("Handle", pad->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, kKnobSize);
    AddImage(knob, kKnobColor);
    hud.joystick = pad->gameObject()->AddComponent<engine::Joystick>();
    hud.joystick->handle = knob;

    // Tap-to-start overlay over the whole screen, drawn last.
    RectTransform* overlay = ui::Stretch("StartButton", root);
    AddImage(overlay, kOverlayColor);
    overlay->gameObject()->AddComponent<engine::Button>();
    // Above the middle, where the vehicle's bars float.
    AddText(ui::Centered("Caption", overlay->transform(), {1200, 120}, {0, 200}), "TAP TO START", kStartFont);
    hud.startButton = overlay->gameObject()->AddComponent<StartButton>();
    return hud;
}

}  // namespace content
