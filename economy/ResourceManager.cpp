#include "economy/ResourceManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "economy/FirebaseManager.h"
#include "economy/Saturating.h"
#include "platform/storage/SaveStore.h"

void ResourceManager::Awake() {
    Singleton<ResourceManager>::Awake();
    LoadResources();
}

void ResourceManager::LoadResources() {
    // The starting coins are not written until the first change.
    currentCoin = engine::SaveStore::Load(kTotalCoinKey, FirebaseManager::GetStartingCoin());
}

void ResourceManager::AddCoin(int amount) {
    // Saturating: a total at the top of the range stays there instead of turning negative.
    currentCoin = economy::SaturatingAdd(currentCoin, amount);
    engine::SaveStore::Save(kTotalCoinKey, currentCoin);
    Managers::EventManager::Instance()->ONOnSetCurrentCoin(amount, true);
}

void ResourceManager::SpendCoin(int amount) {
    // A purchase never adds coins, whatever amount it is asked for.
    currentCoin = std::max(0, economy::SaturatingSub(currentCoin, std::max(0, amount)));
    engine::SaveStore::Save(kTotalCoinKey, currentCoin);
    Managers::EventManager::Instance()->ONOnSetCurrentCoin(amount, false);
}

void ResourceManager::AddMoveCount(int amount) {
    _moveCount = economy::SaturatingAdd(_moveCount, amount);
    Managers::EventManager::Instance()->OnONAddMoves(_moveCount);
}
