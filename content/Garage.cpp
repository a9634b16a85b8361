#include "content/Garage.h"

#include <array>
#include <string>
#include <vector>

#include "content/Attachments.h"
#include "content/GarageCamera.h"
#include "content/HudCounters.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "core/AudioManager.h"
#include "core/MusicController.h"
#include "economy/BlendTracker.h"
#include "economy/ReturnButton.h"
#include "economy/StatData.h"
#include "economy/StatDataLayout.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradeButtonLayout.h"
#include "economy/UpgradeFrame.h"
#include "economy/UpgradeFrameLayout.h"
#include "economy/UpgradePanel.h"
#include "platform/core/ChildPath.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "ui/ButtonAnimation.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Placed;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- Tuning of the garage, in one place ----
// The room (world units) and the camera's move into the view.
constexpr Vector3 kFloorSize{30, 0.2f, 30};
constexpr Vector3 kBackWallSize{30, 10, 0.4f};
constexpr Vector3 kBackWallPosition{0, 5, 12};
constexpr Vector3 kDisplaySpotPosition{0, 0.1f, 0};  // where the vehicle on show stands
const Vector3 kDisplayHeading = Vector3{-1, 0, -1}.normalized();
constexpr Vector3 kCameraStart{0, 14, -26};   // high and far, as the scene opens
constexpr Vector3 kCameraView{0, 4.5f, -11};  // the garage view
constexpr Vector3 kCameraAim{0, 1, 0};        // above the display spot
constexpr float kCameraBlendSeconds = 1.5f;
constexpr float kCameraFieldOfView = 50.0f;
const Color kFloorColor{0.32f, 0.33f, 0.36f, 1};
const Color kWallColor{0.22f, 0.23f, 0.27f, 1};

// The screen (pixels of a 1920 x 1080 canvas). Each button and row sits in a slot of its own and starts
// off screen; the slide brings it to (1, 1, 1), the slot's centre.
constexpr Vector2 kButtonSlotSize{420, 150};
constexpr float kButtonColumnX = -260;  // from the right edge
constexpr float kButtonTopY = -205;     // from the top edge, clear of the coin total above the column
constexpr float kButtonGap = 160;
constexpr Vector3 kButtonStart{700, 1, 1};  // to the right, out of view
constexpr Vector2 kRowSlotSize{480, 90};
constexpr float kRowColumnX = 290;  // from the left edge
constexpr float kRowTopY = -170;
constexpr float kRowGap = 100;
constexpr Vector3 kRowStart{-800, 1, 1};  // to the left, out of view
// Inside a row (from its centre): the stat label on the left, its name wide enough for "Acceleration".
constexpr Vector2 kStatLabelSize{400, 80};
constexpr Vector2 kStatLabelPosition{-40, 0};
constexpr Vector2 kStatIconPosition{-168, 0};  // from the label's centre
constexpr Vector2 kStatNameSize{300, 40};
constexpr Vector2 kStatNamePosition{20, 16};
constexpr Vector2 kStatStoredSize{120, 30};
constexpr Vector2 kStatStoredPosition{-40, -20};  // left of the level bar
constexpr Vector2 kReturnSize{420, 120};
constexpr Vector2 kReturnPosition{0, 110};  // from the bottom edge
constexpr int kNameFont = 36, kPriceFont = 40, kRowFont = 34, kReturnFont = 48;
constexpr int kUpgradeBarSegments = 5;  // one per level, as the stat manager's maximum
constexpr int kStatBarSegments = 1;     // the stat bar is a fraction: (level + 1) / 6
constexpr float kSparkleSeconds = 0.6f;
constexpr int kSparkleBurst = 24;
const Color kButtonColor{0.18f, 0.2f, 0.24f, 0.95f};
const Color kPriceColor{1.0f, 0.82f, 0.2f, 1};
const Color kTrackColor{0, 0, 0, 0.5f};
const Color kRowColor{0, 0, 0, 0.45f};
const Color kTextColor{1, 1, 1, 1};
const Color kDimText{1, 1, 1, 0.45f};
const Color kReturnColor{0.2f, 0.7f, 0.3f, 1};
const std::vector<std::string> kUpgradeIcons{"icon_engine", "icon_durability", "icon_shield", "icon_gastank",
                                             "icon_weapon"};
// Drawn where the icon art is missing: one colour per upgrade, by UpgradeType value.
const Color kUpgradeIconColors[] = {{0.9f, 0.45f, 0.2f, 1},
                                    {0.55f, 0.55f, 0.6f, 1},
                                    {0.3f, 0.6f, 0.95f, 1},
                                    {0.95f, 0.75f, 0.2f, 1},
                                    {0.85f, 0.25f, 0.3f, 1}};
constexpr const char* kStatIcons[] = {"icon_health",       "icon_shield",   "icon_gas",
                                      "icon_acceleration", "icon_topspeed", "icon_handling"};
static_assert(std::size(kUpgradeIconColors) == static_cast<std::size_t>(UpgradeType::Weapon) + 1,
              "one colour per UpgradeType member");
static_assert(std::size(kStatIcons) == static_cast<std::size_t>(StatType::Handling) + 1,
              "one icon per StatType member");

/// The face (icon, name box with its label), the price tag, the progress bar, then the sparkle.
void UpgradeButtonIn(Transform* slot, UpgradeType type) {
    using L = UpgradeButtonLayout;
    RectTransform* rect = ui::Centered("UpgradeButton", slot, kButtonSlotSize);
    rect->transform()->set_localPosition(kButtonStart);
    ui::AddImage(rect, kButtonColor);
    rect->gameObject()->AddComponent<engine::Button>();
    Transform* b = rect->transform();

    RectTransform* face = Placed(ui::Centered("Face", b, kButtonSlotSize), L::kFace);
    ui::AddImage(Placed(ui::Centered("Icon", face->transform(), {100, 100}, {-150, 0}), L::kIcon),
                 kUpgradeIconColors[static_cast<int>(type)]);
    RectTransform* nameBox =
        Placed(ui::Centered("NameBox", face->transform(), {240, 50}, {40, 40}), L::kNameBox);
    Placed(ui::Label("Name", nameBox->transform(), {240, 50}, {}, "", kNameFont), L::kName);

    RectTransform* priceTag = Placed(ui::Centered("PriceTag", b, {140, 50}, {130, -10}), L::kPriceTag);
    Placed(ui::Label("Price", priceTag->transform(), {140, 50}, {}, "", kPriceFont, kPriceColor), L::kPrice);

    RectTransform* progress = Placed(ui::Centered("Progress", b, {260, 24}, {40, -50}), L::kProgress);
    RectTransform* bar = Placed(ui::Stretch("Bar", progress->transform()), L::kBar);
    bar->gameObject()->AddComponent<engine::ProceduralProgressBar>()->set_segmentCount(kUpgradeBarSegments);
    ui::AddImage(ui::Stretch("Track", bar->transform()), kTrackColor);

    auto* sparkle =
        ui::Centered("Sparkle", b, {10, 10})->gameObject()->AddComponent<engine::ParticleSystem>();
    sparkle->main.playOnAwake = false;
    sparkle->main.loop = false;
    sparkle->main.duration = kSparkleSeconds;
    sparkle->main.startLifetime = kSparkleSeconds;
    sparkle->emission.rateOverTime = 0;
    sparkle->emission.burstCount = kSparkleBurst;

    auto* button = rect->gameObject()->AddComponent<UpgradeButton>();
    button->_upgradeType = type;
    button->_upgradeIcons = kUpgradeIcons;
    button->_upgradeParticle = sparkle;
}

/// The row: the level bar, the value label, then the stat label (icon, name, stored number).
void StatRowIn(Transform* slot, StatType stat) {
    RectTransform* rect = ui::Centered("StatRow", slot, kRowSlotSize);
    rect->transform()->set_localPosition(kRowStart);
    ui::AddImage(rect, kRowColor);
    Transform* r = rect->transform();

    RectTransform* bar = Placed(ui::Centered("Bar", r, {220, 22}, {90, -18}), StatDataLayout::kBar);
    bar->gameObject()->AddComponent<engine::ProceduralProgressBar>()->set_segmentCount(kStatBarSegments);
    ui::AddImage(ui::Stretch("Track", bar->transform()), kTrackColor);
    Placed(ui::Label("Value", r, {100, 44}, {190, 16}, "", kRowFont), StatDataLayout::kValue);

    RectTransform* label = ui::Centered("StatLabel", r, kStatLabelSize, kStatLabelPosition);
    ui::AddImage(ui::Centered("Icon", label->transform(), {56, 56}, kStatIconPosition), kTextColor,
                 kStatIcons[static_cast<int>(stat)]);
    Placed(ui::Label("Name", label->transform(), kStatNameSize, kStatNamePosition, "", kRowFont),
           UpgradeFrameLayout::kName);
    Placed(ui::Label("Stored", label->transform(), kStatStoredSize, kStatStoredPosition, "", kRowFont - 10,
                     kDimText),
           UpgradeFrameLayout::kValue);
    label->gameObject()->AddComponent<UpgradeFrame>()->statType = stat;

    rect->gameObject()->AddComponent<StatData>()->_statType = stat;
}

void Room() {
    auto* light = GameObject::Create("Light");
    light->transform()->set_rotation(engine::Quaternion::Euler(55, -20, 0));
    light->AddComponent<engine::Light>()->shadows = engine::LightShadows::Soft;
    AddBox(GameObject::Create("Floor"), kFloorSize, kFloorColor);
    auto* wall = GameObject::Create("BackWall");
    wall->transform()->set_position(kBackWallPosition);
    AddBox(wall, kBackWallSize, kWallColor);
}

}  // namespace

void BuildGarage(engine::Scene&) {
    Room();
    auto* spot = GameObject::Create(std::string(kDisplayVehicleSpot));
    spot->transform()->set_position(kDisplaySpotPosition);
    auto* aim = GameObject::Create("CameraAim", spot->transform());
    aim->transform()->set_position(kCameraAim);
    // Turned three-quarters to the camera, so that its side slots and the flatbed show.
    BuildDisplayVehicle(kDisplaySpotPosition, kDisplayHeading)->transform()->SetParent(spot->transform());

    // Headless no garage clip is registered; a controller there would only log the missing clip.
    if (Managers::AudioManager::IsInitialized() && Managers::AudioManager::Instance()->upgradeMusic)
        GameObject::Create("Music")->AddComponent<MusicController>()->isUpgradeScene = true;

    GameObject* canvas = ui::ScreenCanvas("GarageUI", 0);
    Transform* c = canvas->transform();
    auto* panel = ui::Stretch("UpgradePanel", c);
    panel->gameObject()->AddComponent<UpgradePanel>();
    for (int i = 0; i < 5; ++i) {
        RectTransform* slot = ui::Rect("Slot", panel->transform(), {1, 1}, {0.5f, 0.5f}, kButtonSlotSize,
                                       {kButtonColumnX, kButtonTopY - kButtonGap * static_cast<float>(i)});
        UpgradeButtonIn(slot->transform(), static_cast<UpgradeType>(i));
    }
    auto* stats = ui::Stretch("StatPanel", c);
    for (int i = 0; i < 6; ++i) {
        RectTransform* slot = ui::Rect("Slot", stats->transform(), {0, 1}, {0.5f, 0.5f}, kRowSlotSize,
                                       {kRowColumnX, kRowTopY - kRowGap * static_cast<float>(i)});
        StatRowIn(slot->transform(), static_cast<StatType>(i));
    }
    BuildFollowingCoinCounter(c);  // counts down as coins are spent
    RectTransform* back = ui::Rect("ReturnButton", c, {0.5f, 0}, {0.5f, 0.5f}, kReturnSize, kReturnPosition);
    ui::AddImage(back, kReturnColor);
    back->gameObject()->AddComponent<engine::Button>();
    back->gameObject()->AddComponent<UI::MainMenu::ButtonAnimation>();
    ui::Label("Caption", back->transform(), kReturnSize, {}, "BACK TO THE ROAD", kReturnFont);
    back->gameObject()->AddComponent<ReturnButton>();
    BuildVersionLabel(c);

    // Last: the camera's move starts once everything it reveals is in place.
    auto* cameraObject = GameObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = kCameraFieldOfView;
    auto* blend = cameraObject->AddComponent<GarageCameraBlend>();
    blend->from = kCameraStart;
    blend->to = kCameraView;
    blend->lookAt = aim->transform();
    blend->seconds = kCameraBlendSeconds;
    blend->tracker = cameraObject->AddComponent<BlendTracker>();
}

}  // namespace content
