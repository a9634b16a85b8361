#include "content/LoadingScene.h"

#include "content/Audio.h"
#include "content/PlayerStats.h"
#include "content/RunOverlays.h"
#include "content/UiBuild.h"
#include "content/ZombieTemplates.h"
#include "core/GameManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/ChildPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "services/AnalyticsInit.h"
#include "startup/LoadingManager.h"
#include "ui/VendrelAnimation.h"
#include "ui/VendrelAnimationLayout.h"
#include "zombies/ZombiePool.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// ---- Tuning of the loading screen, in one place (pixels of a 1920 x 1080 canvas) ----
constexpr Vector2 kLogoSize{560, 560};  // centred, a little above the middle
constexpr Vector2 kLogoPosition{0, 120};
constexpr Vector2 kBarSize{900, 36};  // below the logo
constexpr Vector2 kBarPosition{0, -260};
constexpr Vector2 kLabelSize{900, 60};  // above the bar
constexpr Vector2 kLabelPosition{0, -200};
constexpr int kLabelFont = 44;
constexpr Vector2 kLogoIconSize{320, 320};
constexpr float kLogoIconRise = 60;
constexpr float kLogoNameDrop = -170;
constexpr int kNameFont = 72;
constexpr int kIconLetterFont = 240;
const Color kLogoIcon{0.42f, 0.7f, 0.28f, 1};  // zombie green
const Color kBackground{0.08f, 0.09f, 0.1f, 1};
const Color kBarBackground{0, 0, 0, 0.5f};
const Color kBarFill{0.3f, 0.85f, 0.35f, 1};

}  // namespace

void BuildLoadingScene(engine::Scene&) {
    GameObject* canvas = ui::ScreenCanvas("LoadingCanvas", 0);
    engine::Transform* root = canvas->transform();
    ui::AddImage(ui::Centered("Background", root, ui::kScreen, {0, 0}), kBackground);
    // The logo: the icon pops in a second after launch, the name under it stays put.
    RectTransform* logo = ui::Centered("Logo", root, kLogoSize, kLogoPosition);
    RectTransform* icon =
        engine::Placed(ui::Centered("Icon", logo->transform(), kLogoIconSize, {0, kLogoIconRise}),
                       VendrelAnimationLayout::kIcon);
    ui::AddImage(icon, kLogoIcon, "logo");
    icon->transform()->set_localScale(engine::Vector3::zero());
    auto* letter = ui::Centered("Letter", icon->transform(), kLogoIconSize, {0, 0})
                       ->gameObject()
                       ->AddComponent<engine::Text>();
    letter->text = "B";
    letter->fontSize = kIconLetterFont;
    letter->alignment = engine::TextAnchor::MiddleCenter;
    auto* name = engine::Placed(ui::Centered("Name", logo->transform(), kLabelSize, {0, kLogoNameDrop}),
                                VendrelAnimationLayout::kText)
                     ->gameObject()
                     ->AddComponent<engine::Text>();
    name->text = "BRAMBLETON";
    name->fontSize = kNameFont;
    name->alignment = engine::TextAnchor::MiddleCenter;
    logo->gameObject()->AddComponent<VendrelAnimation>();

    RectTransform* bar = ui::Centered("LoadingBar", root, kBarSize, kBarPosition);
    ui::AddImage(bar, kBarBackground);
    engine::Image* fill = ui::AddImage(ui::Centered("Fill", bar->transform(), kBarSize, {0, 0}), kBarFill);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->set_fillAmount(0.0f);

    auto* label = ui::Centered("LoadingText", root, kLabelSize, kLabelPosition)
                      ->gameObject()
                      ->AddComponent<engine::Text>();
    label->fontSize = kLabelFont;
    label->alignment = engine::TextAnchor::MiddleCenter;

    CreateAudioManager();
    if (!ZombiePool::IsInitialized()) CreateZombiePool();
    // Their creation reads remote configuration (prices, the starting coins): the loading manager wakes
    // them once the start-up fetch has been activated.
    GameObject* stats = BuildInactivePlayerStatManager();
    GameObject* wallet = GameObject::Create("ResourceManager");
    wallet->SetActive(false);
    wallet->AddComponent<ResourceManager>();

    GameObject::Create("GameManager")->AddComponent<Managers::GameManager>();
    GameObject::Create("AnalyticsInit")->AddComponent<Managers::AnalyticsInit>();
    BuildStartupServices();  // the privacy notice over the loading screen; the reminder, once per install
    auto* manager = GameObject::Create("LoadingManager")->AddComponent<Managers::LoadingManager>();
    manager->loadingText = label;
    manager->_loadingBar = fill;
    manager->activateAfterRemoteConfig = {stats, wallet};
}

}  // namespace content
