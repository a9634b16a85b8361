#include "services/PrivacyPolicyPanel.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"
#include "platform/motion/Motion.h"
#include "platform/storage/Preferences.h"
#include "services/PrivacyPolicyPanelLayout.h"

namespace UI {

void PrivacyPolicyPanel::Start() {
    _acceptButton =
        engine::ComponentAt<engine::Button>(transform(), {PrivacyPolicyPanelLayout::kAcceptButton});
    if (engine::Button* b = _acceptButton.get())
        b->onClick.AddListener<&PrivacyPolicyPanel::ClosePanel>(this);
    Invoke("InitPolicyCheck", kCheckDelaySeconds, [this] { InitPolicyCheck(); });
}

void PrivacyPolicyPanel::InitPolicyCheck() {
    Invoke("QuickStartDelay", kQuickStartSeconds, [this] { QuickStartDelay(); });
}

void PrivacyPolicyPanel::QuickStartDelay() {
    engine::Log::Info("Privacy Event Called");
    Managers::EventManager::Instance()->OnONPrivacyPolicyAccepted();
    gameObject()->SetActive(false);
}

void PrivacyPolicyPanel::ClosePanel() {
    engine::Preferences::SetInt(kAcceptedKey, 1);
    Managers::AudioManager::Instance()->PlayButtonClick();
    if (engine::Button* b = _acceptButton.get())
        b->onClick.RemoveListener<&PrivacyPolicyPanel::ClosePanel>(this);
    Managers::EventManager::Instance()->OnONPrivacyPolicyAccepted();
    engine::Motion::Create(engine::Vector3::one(), engine::Vector3::zero(), kShrinkSeconds)
        .WithEase(engine::Ease::InBack)
        .BindToLocalScale(transform());
}

}  // namespace UI
