#include "app/FlowPilot.h"

#include <fmt/format.h>
#include <climits>
#include <initializer_list>

#include "core/GameManager.h"
#include "economy/EnumNames.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "economy/ReturnButton.h"
#include "economy/UpgradeButton.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "ui/FailScreenController.h"
#include "ui/SuccessScreenController.h"

namespace app {

namespace {

// Garage frames before the first purchase: the camera's move and the slide-in of the buttons and stat
// rows, about as long as a player takes to look.
constexpr int kGarageSettleFrames = 240;

engine::Button* FailUpgradeButton(UI::FailScreenController* fail) {
    return engine::ComponentAt<engine::Button>(fail->transform(), {2, 4});
}
engine::Button* FailTryAgainButton(UI::FailScreenController* fail) {
    return engine::ComponentAt<engine::Button>(fail->transform(), {2, 5});
}
engine::Button* SuccessContinueButton(UI::SuccessScreenController* success) {
    return engine::ComponentAt<engine::Button>(success->transform(), {3});
}
/// A button's shine sweeps once the button is fully shown (a popping button starts it at the pop's end).
bool ShineShown(engine::Component* screen, std::initializer_list<int> path) {
    const auto* shine = engine::ComponentAt<engine::Image>(screen->transform(), path);
    return shine && shine->enabled() && shine->gameObject()->activeInHierarchy();
}

/// Levels bought of an upgrade, as the garage's bar shows them.
int LevelsBought(UpgradeType t) {
    return engine::SaveStore::Load("UpgradeProgress" + economy::NameOf(t), 0);
}

bool Shown(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

bool IsUnder(const engine::GameObject* hit, const engine::GameObject* widget) {
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == widget) return true;
    return false;
}

/// The price of the cheapest upgrade the wallet can pay now, leaving out the types set in `skipped` (bits
/// by UpgradeType value), or 0 when none.
int CheapestAffordable(UpgradeType* type = nullptr, unsigned skipped = 0) {
    if (!PlayerStatManager::IsInitialized() || !ResourceManager::IsInitialized()) return 0;
    const PlayerStatManager* stats = PlayerStatManager::Instance();
    const ResourceManager* wallet = ResourceManager::Instance();
    int best = INT_MAX;
    for (UpgradeType t : {UpgradeType::Engine, UpgradeType::Durability, UpgradeType::Shield,
                          UpgradeType::GasTank, UpgradeType::Weapon}) {
        const int price = stats->GetUpgradeCost(t);
        if ((skipped >> static_cast<int>(t)) & 1u) continue;
        if (price <= 0 || stats->IsStatMaxed(t) || !wallet->HasEnoughCoin(price) || price >= best) continue;
        best = price;
        if (type) *type = t;
    }
    return best == INT_MAX ? 0 : best;
}

}  // namespace

bool IsLevelScene(int buildIndex) {
    return buildIndex > Managers::GameManager::kLoadingSceneIndex &&
           buildIndex < engine::SceneManager::sceneCountInBuildSettings() &&
           buildIndex != Managers::GameManager::kGarageSceneIndex;
}

bool Pressable(const engine::Component* widget) {
    if (!Shown(widget)) return false;
    const auto* rect = widget->GetComponent<engine::RectTransform>();
    return rect &&
           IsUnder(engine::EventSystem::Current().RaycastTopmost(rect->screenCenter()), widget->gameObject());
}

bool PressOnScreen(const engine::Component* widget) {
    if (!Pressable(widget)) return false;
    engine::EventSystem::Current().Click(widget->GetComponent<engine::RectTransform>()->screenCenter());
    return true;
}

int FlowPilot::Coins() {
    return ResourceManager::IsInitialized() ? ResourceManager::Instance()->GetCurrentCoin() : 0;
}

void FlowPilot::Line(std::string_view text) {
    out_ << fmt::format("{:>7} {:>8.2f}s  {}\n", engine::Time::frameCount(), engine::Time::time(), text);
}

void FlowPilot::Tend() {
    NoteSceneChange();
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->buildIndex() == Managers::GameManager::kGarageSceneIndex) PlayGarage();
}

void FlowPilot::NoteSceneChange() {
    const int loads = engine::SceneManager::sceneLoadCount();
    if (loads == sceneLoads_) return;
    sceneLoads_ = loads;
    garageFrames_ = 0;
    refused_ = 0;
    if (const engine::Scene* active = engine::SceneManager::GetActiveScene())
        Line(fmt::format("scene {} ({}), {} coins", active->name(), active->buildIndex(), Coins()));
}

void FlowPilot::PlayGarage() {
    if (++garageFrames_ < kGarageSettleFrames) return;
    UpgradeType type{};
    if (const int price = CheapestAffordable(&type, refused_)) {
        UpgradeButton* wanted = nullptr;
        engine::Runtime::Current().VisitActiveComponents([&](engine::Component* c) {
            auto* b = dynamic_cast<UpgradeButton*>(c);
            if (b && b->_upgradeType == type) wanted = b;
            return wanted == nullptr;
        });
        const int before = Coins();
        const int levelBefore = LevelsBought(type);
        if (!wanted || !PressOnScreen(wanted)) return;
        const int spent = before - Coins();
        if (spent > 0) {
            Line(fmt::format("bought {} level {} for {} coins, {} coins left", economy::NameOf(type),
                             LevelsBought(type), spent, Coins()));
        } else {
            // Not tried again this visit, so that the garage is always left.
            refused_ |= 1u << static_cast<int>(type);
            Line(fmt::format("the {} upgrade (level {}, {} coins) was refused", economy::NameOf(type),
                             levelBefore, price));
        }
        return;
    }
    if (ReturnButton* back = engine::FindObjectOfType<ReturnButton>(); back && PressOnScreen(back)) {
        Line("back from the garage");
        garageFrames_ = INT_MIN;  // pressed once
    }
}

bool FlowPilot::EndScreenReady() const {
    if (auto* fail = engine::FindObjectOfType<UI::FailScreenController>();
        fail && (Pressable(FailTryAgainButton(fail)) || Pressable(FailUpgradeButton(fail))))
        return true;
    auto* success = engine::FindObjectOfType<UI::SuccessScreenController>();
    return success && Pressable(SuccessContinueButton(success));
}

bool FlowPilot::EndScreenFullyUp() const {
    if (auto* fail = engine::FindObjectOfType<UI::FailScreenController>();
        fail && Pressable(FailTryAgainButton(fail)) && Pressable(FailUpgradeButton(fail)) &&
        ShineShown(fail, {2, 4, 2}))
        return true;
    auto* success = engine::FindObjectOfType<UI::SuccessScreenController>();
    return success && Pressable(SuccessContinueButton(success)) && ShineShown(success, {3, 1});
}

bool FlowPilot::LeaveEndScreen() {
    if (auto* success = engine::FindObjectOfType<UI::SuccessScreenController>();
        success && PressOnScreen(SuccessContinueButton(success))) {
        Line("continue");
        return true;
    }
    auto* fail = engine::FindObjectOfType<UI::FailScreenController>();
    if (!fail) return false;
    if (CheapestAffordable() && PressOnScreen(FailUpgradeButton(fail))) {
        Line("to the garage");
        return true;
    }
    if (PressOnScreen(FailTryAgainButton(fail))) {
        Line("try again");
        return true;
    }
    return false;
}

}  // namespace app
