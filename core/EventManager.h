#pragma once
// The event hub: 39 typed events between components that do not know each other.

#include <array>

#include "core/Event.h"
#include "core/GameEnums.h"
#include "core/Singleton.h"
#include "platform/core/Math.h"

namespace engine {
class Transform;
class Collider;
class SplineProjector;
}  // namespace engine

class ZombieController;
class Collectible;

namespace Managers {

/// Reached through EventManager::Instance(). Subscribe with
/// `EventManager::Instance()->ONLevelEnd.Subscribe<&Foo::OnLevelEnd>(this)`; raise with the named
/// operations (`OnONLevelEnd(true)`). Handlers run at once, in subscription order, on the raiser's stack.
class EventManager final : public Singleton<EventManager> {
public:
    static constexpr std::size_t kEventCount = 39;

    // Declared in the order of the event table.
    Event<bool> ONLevelEnd;  // isSuccess
    Event<> ONLevelStart;
    Event<> ONLevelReload;
    Event<> ONLevelComplete;
    Event<> ONRevive;
    Event<> ONPrivacyPolicyAccepted;
    Event<> ONResumeGamePlay;
    Event<> ONGarageBlendCompleted;
    Event<engine::Vector3> ONPlayParticleHere;  // world position
    Event<> ONSettingsButtonPressed;
    Event<bool> ONSettingsPanelOpened;  // isOpen
    Event<> ONReloadButtonPressed;
    Event<> OnSetCosts;
    Event<int, bool> OnSetCurrentCoin;  // amount, isIncrement
    Event<> ONPlayerMakeAMove;
    Event<int> ONAddMoves;  // amount
    Event<> ONRefillMoves;
    Event<> ONRanOutOfMoves;
    Event<> ONHeartTimerCompleted;
    Event<> ONHeartDecrease;
    Event<> ONRanOutOfHeart;
    Event<> ONHeartsRefilled;
    Event<engine::Transform*> OnBroadcastPlayer;  // the vehicle's transform
    Event<int> OnPlayerTakeDamage;                // damage
    Event<int, int> OnSetAttachmentStats;         // health, shield
    Event<> OnOutOfLife;
    Event<SlotType> OnUpgradeAttachment;
    Event<float> OnSetGas;
    Event<float> OnSpendGas;
    Event<> OnOutOfGas;
    Event<engine::Collider*, ZombieController*> OnCacheZombie;
    Event<> OnZombieDeath;
    Event<int> OnSetTotalZombie;  // count
    Event<ProjectileType, engine::Vector3> OnPlayParticle;
    Event<engine::Collider*, Collectible*> OnCacheCollectible;
    Event<engine::SplineProjector*> OnSetPlayerProjector;
    Event<engine::SplineProjector*> OnSetDestinationProjector;
    Event<> OnCloseMoveTutorial;
    Event<> ONRemoteConfigFetchComplete;

    void OnONLevelEnd(bool isSuccess) { ONLevelEnd.Raise(isSuccess); }
    void OnONLevelStart() { ONLevelStart.Raise(); }
    void OnONLevelReload() { ONLevelReload.Raise(); }
    void OnONLevelComplete() { ONLevelComplete.Raise(); }
    void OnONRevive() { ONRevive.Raise(); }
    void OnONPrivacyPolicyAccepted() { ONPrivacyPolicyAccepted.Raise(); }
    void OnONResumeGamePlay() { ONResumeGamePlay.Raise(); }
    void OnONGarageBlendCompleted() { ONGarageBlendCompleted.Raise(); }
    void OnONPlayParticleHere(engine::Vector3 position) { ONPlayParticleHere.Raise(position); }
    void OnONSettingsButtonPressed() { ONSettingsButtonPressed.Raise(); }
    void OnONSettingsPanelOpened(bool isOpen) { ONSettingsPanelOpened.Raise(isOpen); }
    void OnONReloadButtonPressed() { ONReloadButtonPressed.Raise(); }
    void ONOnSetCosts() { OnSetCosts.Raise(); }
    void ONOnSetCurrentCoin(int amount, bool isIncrement) { OnSetCurrentCoin.Raise(amount, isIncrement); }
    void OnONPlayerMakeAMove() { ONPlayerMakeAMove.Raise(); }
    void OnONAddMoves(int amount) { ONAddMoves.Raise(amount); }
    void OnONRefillMoves() { ONRefillMoves.Raise(); }
    void OnONRanOutOfMoves() { ONRanOutOfMoves.Raise(); }
    void OnONHeartTimerCompleted() { ONHeartTimerCompleted.Raise(); }
    void OnONHeartDecrease() { ONHeartDecrease.Raise(); }
    void OnONRanOutOfHeart() { ONRanOutOfHeart.Raise(); }
    void OnONHeartsRefilled() { ONHeartsRefilled.Raise(); }
    void ONOnBroadcastPlayer(engine::Transform* player) { OnBroadcastPlayer.Raise(player); }
    void ONOnPlayerTakeDamage(int damage) { OnPlayerTakeDamage.Raise(damage); }
    void ONOnSetAttachmentStats(int health, int shield) { OnSetAttachmentStats.Raise(health, shield); }
    void ONOnOutOfLife() { OnOutOfLife.Raise(); }
    void ONOnUpgradeAttachment(SlotType slotType) { OnUpgradeAttachment.Raise(slotType); }
    void ONOnSetGas(float gas) { OnSetGas.Raise(gas); }
    void ONOnSpendGas(float gas) { OnSpendGas.Raise(gas); }
    void ONOnOutOfGas() { OnOutOfGas.Raise(); }
    void ONOnCacheZombie(engine::Collider* col, ZombieController* zombie) {
        OnCacheZombie.Raise(col, zombie);
    }
    void ONOnZombieDeath() { OnZombieDeath.Raise(); }
    void ONOnSetTotalZombie(int count) { OnSetTotalZombie.Raise(count); }
    void ONOnPlayParticle(ProjectileType type, engine::Vector3 position) {
        OnPlayParticle.Raise(type, position);
    }
    void ONOnCacheCollectible(engine::Collider* col, Collectible* collectible) {
        OnCacheCollectible.Raise(col, collectible);
    }
    void ONOnSetPlayerProjector(engine::SplineProjector* projector) { OnSetPlayerProjector.Raise(projector); }
    void ONOnSetDestinationProjector(engine::SplineProjector* projector) {
        OnSetDestinationProjector.Raise(projector);
    }
    void ONOnCloseMoveTutorial() { OnCloseMoveTutorial.Raise(); }
    void OnONRemoteConfigFetchComplete() { ONRemoteConfigFetchComplete.Raise(); }

    /// Empties all 39 events; the dropped handlers are not called. Main thread.
    void NextLevelReset();

    /// Every event in declaration order (tests and tools).
    std::array<EventBase*, kEventCount> AllEvents();

private:
    void OnApplicationQuit() override { NextLevelReset(); }
};

}  // namespace Managers
