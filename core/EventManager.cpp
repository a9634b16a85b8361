#include "core/EventManager.h"

namespace Managers {

namespace {
template <class... E>
std::array<EventBase*, sizeof...(E)> Collect(E&... events) {
    return {static_cast<EventBase*>(&events)...};
}
}  // namespace

std::array<EventBase*, EventManager::kEventCount> EventManager::AllEvents() {
    // A missing or extra entry here fails to compile.
    return Collect(ONLevelEnd, ONLevelStart, ONLevelReload, ONLevelComplete, ONRevive,
                   ONPrivacyPolicyAccepted, ONResumeGamePlay, ONGarageBlendCompleted, ONPlayParticleHere,
                   ONSettingsButtonPressed, ONSettingsPanelOpened, ONReloadButtonPressed, OnSetCosts,
                   OnSetCurrentCoin, ONPlayerMakeAMove, ONAddMoves, ONRefillMoves, ONRanOutOfMoves,
                   ONHeartTimerCompleted, ONHeartDecrease, ONRanOutOfHeart, ONHeartsRefilled,
                   OnBroadcastPlayer, OnPlayerTakeDamage, OnSetAttachmentStats, OnOutOfLife,
                   OnUpgradeAttachment, OnSetGas, OnSpendGas, OnOutOfGas, OnCacheZombie, OnZombieDeath,
                   OnSetTotalZombie, OnPlayParticle, OnCacheCollectible, OnSetPlayerProjector,
                   OnSetDestinationProjector, OnCloseMoveTutorial, ONRemoteConfigFetchComplete);
}

void EventManager::NextLevelReset() {
    for (EventBase* e : AllEvents()) e->Clear();
}

}  // namespace Managers
