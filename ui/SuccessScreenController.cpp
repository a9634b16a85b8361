#include "ui/SuccessScreenController.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/RewardPanel.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"
#include "platform/motion/Motion.h"
#include "ui/ShineMovement.h"
#include "ui/SuccessScreenLayout.h"

namespace UI {

using engine::ComponentAt;

namespace {
engine::MotionHandle PopIn(engine::Transform* t, float delay) {
    return engine::Motion::Create(engine::Vector3::zero(), engine::Vector3::one(),
                                  SuccessScreenController::kPopSeconds)
        .WithEase(engine::Ease::OutBack)
        .WithDelay(delay)
        .BindToLocalScale(t);
}
}  // namespace

void SuccessScreenController::Start() {
    if (!PopulateObjects()) {
        engine::Log::Error("SuccessScreenController: the screen's layout does not match; it will not open.");
        return;
    }
    Managers::EventManager::Instance()->ONLevelEnd.Subscribe<&SuccessScreenController::OnLevelEnd>(this);
}

bool SuccessScreenController::PopulateObjects() {
    engine::Transform* t = transform();
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    using L = SuccessScreenLayout;
    _background = ComponentAt<engine::RectTransform>(t, {L::kBackground});
    _levelCompleteRect = ComponentAt<engine::RectTransform>(t, {L::kBanner});
    _completeIcon = engine::ObjectAt(t, {L::kBanner, L::kCompleteIcon});
    _successMessageObject = engine::ObjectAt(t, {L::kMessage});
    _continueButton = ComponentAt<engine::RectTransform>(t, {L::kContinueButton});
    _shineMovement = ComponentAt<ShineMovement>(t, {L::kContinueButton, L::kContinueShine});
    _highlightLeft = ComponentAt<engine::UIParticle>(t, {L::kBurstLeft});
    _highlightRight = ComponentAt<engine::UIParticle>(t, {L::kBurstRight});
    _rewardPanel = ComponentAt<RewardPanel>(t, {L::kRewardPanel});
    engine::Button* button = ComponentAt<engine::Button>(t, {L::kContinueButton});
    if (!_canvasGroup || !_background || !_levelCompleteRect || !_completeIcon || !_successMessageObject ||
        !_continueButton || !button || !_shineMovement || !_highlightLeft || !_highlightRight ||
        !_rewardPanel)
        return false;
    button->onClick.AddListener<&SuccessScreenController::OpenNextLevel>(this);
    return true;
}

void SuccessScreenController::OnLevelEnd(bool isSuccess) {
    if (!isSuccess || _hasCalled) return;
    _hasCalled = true;
    Managers::EventManager::Instance()->ONLevelEnd.Unsubscribe<&SuccessScreenController::OnLevelEnd>(this);
    Managers::GameManager::Instance()->InitNextScene();  // the next level loads in the background from now
    Invoke("ShowSuccessScreen", kShowDelaySeconds, [this] { ShowSuccessScreen(); });
}

void SuccessScreenController::ShowSuccessScreen() {
    _canvasGroup->interactable = true;
    _canvasGroup->blocksRaycasts = true;
    Managers::AudioManager::Instance()->PlayWinMusic();
    ShowSuccessTask().Forget();
}

engine::Task<> SuccessScreenController::ShowSuccessTask() {
    engine::CanvasGroup* group = _canvasGroup.get();
    co_await engine::Motion::Create(0.0f, 1.0f, kFadeSeconds)
        .WithEase(engine::Ease::OutQuad)
        .Bind(group, [group](float a) { group->set_alpha(a); });
    group->set_alpha(1.0f);
    ResumeTask().Forget();
}

engine::Task<> SuccessScreenController::ResumeTask() {
    co_await PopIn(_levelCompleteRect->transform(), 0.0f);
    _successMessageObject->SetActive(true);
    _highlightLeft->Play();
    co_await engine::Tasks::DelaySeconds(kBurstGapSeconds);
    _highlightRight->Play();
    co_await engine::Tasks::DelaySeconds(kBurstGapSeconds);
    _completeIcon->SetActive(true);
    co_await engine::Tasks::DelaySeconds(0.1f);
    co_await engine::Tasks::DelaySeconds(0.25f);
    co_await _rewardPanel->CalculateReward();
    co_await PopIn(_continueButton->transform(), kContinueDelaySeconds);
    _shineMovement->StartMovement();
}

void SuccessScreenController::OpenNextLevel() {
    _shineMovement->StopMovement();
    PlayerStatManager::Instance()->ResetAllStats();
    // A second press does nothing: the listener is gone.
    if (auto* button = _continueButton->gameObject()->GetComponent<engine::Button>())
        button->onClick.RemoveListener<&SuccessScreenController::OpenNextLevel>(this);
    Managers::GameManager::Instance()->OpenNextLevel().Forget();
}

}  // namespace UI
