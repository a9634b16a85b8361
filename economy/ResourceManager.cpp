#include "economy/ResourceManager.h"

#include <algorithm>
#include <cstdint>

#include "core/EventManager.h"
#include "economy/FirebaseManager.h"
#include "platform/storage/SaveStore.h"

namespace {
// Totals beyond 32 bits are not guarded; they wrap instead of being undefined.
int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int WrappingSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
}  // namespace

void ResourceManager::Awake() {
    Singleton<ResourceManager>::Awake();
    LoadResources();
}

void ResourceManager::LoadResources() {
    // The starting coins are not written until the first change.
    currentCoin = engine::SaveStore::Load(kTotalCoinKey, FirebaseManager::GetStartingCoin());
}

void ResourceManager::AddCoin(int amount) {
    currentCoin = WrappingAdd(currentCoin, amount);
    engine::SaveStore::Save(kTotalCoinKey, currentCoin);
    Managers::EventManager::Instance()->ONOnSetCurrentCoin(amount, true);
}

void ResourceManager::SpendCoin(int amount) {
    currentCoin = std::max(0, WrappingSub(currentCoin, amount));
    engine::SaveStore::Save(kTotalCoinKey, currentCoin);
    Managers::EventManager::Instance()->ONOnSetCurrentCoin(amount, false);
}

void ResourceManager::AddMoveCount(int amount) {
    _moveCount = WrappingAdd(_moveCount, amount);
    Managers::EventManager::Instance()->OnONAddMoves(_moveCount);
}
