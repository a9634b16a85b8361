#include "services/AdController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/motion/Motion.h"
#include "platform/storage/Preferences.h"

using engine::Preferences;

void AdController::Start() {
    Invoke("CheckAdCondition", kCheckDelaySeconds, [this] { CheckAdCondition(); });
}

void AdController::CheckAdCondition() {
    if (Preferences::HasKey(kJustOpenedKey)) {
        Preferences::DeleteKey(kJustOpenedKey);
        return;
    }
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    _sceneIndex = active ? active->buildIndex() : 0;
    if (_sceneIndex >= kFirstAdScene)
        Invoke("CacheComponents", kShowDelaySeconds, [this] { CacheComponents(); });
}

void AdController::CacheComponents() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->blocksRaycasts = true;
        engine::Motion::Create(0.0f, 1.0f, kFadeSeconds)
            .WithEase(engine::Ease::OutQuad)
            .Bind(group, [group](float a) { group->set_alpha(a); });
    }
    Invoke("ShowAd", kHoldSeconds, [this] { ShowAd(); });
}

void AdController::ShowAd() {
    if (_adIsShown) return;
    _adIsShown = true;
    const int n = Preferences::GetInt(kAdCountKey, 0) + 1;
    Preferences::SetInt(kAdCountKey, n);
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->set_alpha(0.0f);
        group->blocksRaycasts = false;
    }
    // A count past the mark (an edited store) counts as reaching it, so the cycle starts over.
    if (n >= kRewardedEvery) {
        engine::Log::Info("Showing Rewarded Ad");
        Preferences::SetInt(kAdCountKey, 0);
    } else {
        engine::Log::Info("Showing Interstitial Ad");
    }
}
