#include "ui/FailScreenController.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/RewardPanel.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/motion/Motion.h"
#include "platform/sdk/Haptics.h"
#include "ui/FailScreenLayout.h"
#include "ui/ShineMovement.h"

namespace UI {

using engine::ComponentAt;

namespace {
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* l = label.get()) l->text = text;
}
}  // namespace

void FailScreenController::Start() {
    if (!PopulateObjects()) {
        engine::Log::Error("FailScreenController: the screen's layout does not match; it will not open.");
        return;
    }
    auto* hub = Managers::EventManager::Instance();
    hub->ONLevelEnd.Subscribe<&FailScreenController::ONLevelEnd>(this);
    hub->OnOutOfGas.Subscribe<&FailScreenController::OnOutOfGas>(this);
    hub->OnOutOfLife.Subscribe<&FailScreenController::OnOutOfLife>(this);
}

bool FailScreenController::PopulateObjects() {
    engine::Transform* t = transform();
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    using L = FailScreenLayout;
    _background = engine::ObjectAt(t, {L::kBackground});
    _failPanel = ComponentAt<engine::RectTransform>(t, {L::kPanel});
    _panelText = ComponentAt<engine::Text>(t, {L::kPanel, L::kBodyBox, L::kBodyText});
    _tryAgainButtonCavity = engine::ObjectAt(t, {L::kPanel, L::kTryAgainCavity});
    headerText = ComponentAt<engine::Text>(t, {L::kPanel, L::kHeaderBox, L::kHeaderText});
    _reviveButton = ComponentAt<engine::Button>(t, {L::kPanel, L::kUpgradeButton});
    _revivePriceLabel =
        ComponentAt<engine::Text>(t, {L::kPanel, L::kUpgradeButton, L::kUpgradePrice, L::kPriceText});
    _shineMovement = ComponentAt<ShineMovement>(t, {L::kPanel, L::kUpgradeButton, L::kUpgradeShine});
    _tryAgainButton = ComponentAt<engine::Button>(t, {L::kPanel, L::kTryAgainButton});
    _rewardPanel = ComponentAt<RewardPanel>(t, {L::kPanel, L::kRewardPanel});
    if (!_canvasGroup || !_background || !_failPanel || !_panelText || !_tryAgainButtonCavity ||
        !headerText || !_reviveButton || !_revivePriceLabel || !_shineMovement || !_tryAgainButton ||
        !_rewardPanel)
        return false;
    _revivePriceLabel->text = std::to_string(_revivePrice);
    _reviveButton->onClick.AddListener<&FailScreenController::RevivePlayer>(this);
    _tryAgainButton->onClick.AddListener<&FailScreenController::ReloadLevel>(this);
    return true;
}

void FailScreenController::OnOutOfGas() {
    SetText(_panelText, _OutOfGasBody);
    SetText(headerText, _OutOfGasTitle);
    ONLevelEnd(false);
}

void FailScreenController::OnOutOfLife() {
    SetText(_panelText, _OutOfLifeBody);
    SetText(headerText, _OutOfLifeTitle);
    ONLevelEnd(false);
}

void FailScreenController::ONLevelEnd(bool isSuccess) {
    if (_levelEnded) return;
    _levelEnded = true;
    // Only the first end of the run counts; the level-end subscription stays until the scene changes.
    auto* hub = Managers::EventManager::Instance();
    hub->OnOutOfGas.Unsubscribe<&FailScreenController::OnOutOfGas>(this);
    hub->OnOutOfLife.Unsubscribe<&FailScreenController::OnOutOfLife>(this);
    if (isSuccess || _alreadyFailed) return;
    _alreadyFailed = true;
    ShowFailScreen().Forget();
}

engine::Task<> FailScreenController::ShowFailScreen() {
    Managers::AudioManager::Instance()->PlayFailMusic();
    engine::CanvasGroup* group = _canvasGroup.get();
    group->blocksRaycasts = true;
    group->interactable = true;
    engine::Haptics::PlayPreset(engine::HapticPreset::Warning);
    co_await engine::Motion::Create(0.0f, 1.0f, kFadeSeconds)
        .WithEase(engine::Ease::OutQuad)
        .Bind(group, [group](float a) { group->set_alpha(a); });
    if (engine::RectTransform* panel = _failPanel.get())
        co_await engine::Motion::Create(engine::Vector3::zero(), engine::Vector3::one(), kPanelPopSeconds)
            .WithEase(engine::Ease::OutBack)
            .WithDelay(kPanelDelaySeconds)
            .BindToLocalScale(panel->transform());
    if (RewardPanel* reward = _rewardPanel.get()) co_await reward->CalculateReward();
    Invoke("ShowTryAgainButton", kTryAgainButtonDelay, [this] { ShowTryAgainButton(); });
    Invoke("ShowReviveButton", kReviveButtonDelay, [this] { ShowReviveButton(); });
}

void FailScreenController::ShowReviveButton() {
    _reviveButton->gameObject()->SetActive(true);
    _shineMovement->StartMovement();
}

void FailScreenController::ShowTryAgainButton() {
    _tryAgainButton->gameObject()->SetActive(true);
}

void FailScreenController::RevivePlayer() {
    _shineMovement->StopMovement();
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    Managers::GameManager::Instance()->OpenUpgradeScene(active ? active->buildIndex() : 0);
}

void FailScreenController::ReloadLevel() {
    _shineMovement->StopMovement();
    _tryAgainButton->onClick.RemoveListener<&FailScreenController::ReloadLevel>(this);
    _tryAgainButtonCavity->SetActive(false);
    _tryAgainButton->gameObject()->SetActive(false);
    _reviveButton->onClick.RemoveListener<&FailScreenController::RevivePlayer>(this);
    Managers::GameManager::Instance()->ReloadLevel();
}

}  // namespace UI
