#pragma once
// The player's coin wallet, kept in the save store under "TotalCoin" so that it survives restarts.

#include "core/Singleton.h"

class ResourceManager final : public Singleton<ResourceManager> {
public:
    /// Adds (stopping at the largest int) and saves; raises OnSetCurrentCoin(amount, true).
    void AddCoin(int amount);
    /// Never below 0, and a negative amount spends nothing; saves and raises OnSetCurrentCoin(amount,
    /// false) with the amount asked for.
    void SpendCoin(int amount);
    bool HasEnoughCoin(int price) const { return currentCoin >= price; }
    /// The total; the HUD coin label reads it when its scene starts.
    int GetCurrentCoin() const { return currentCoin; }

    void SetRewardAmount(int amount) { _reward = amount; }
    int GetRewardAmount() const { return _reward; }
    /// Raises ONAddMoves with the new total.
    void AddMoveCount(int amount);
    void DecreaseMoveCount() { _moveCount -= 1; }
    int GetMoveCount() const { return _moveCount; }

    static constexpr const char* kTotalCoinKey = "TotalCoin";

protected:
    void Awake() override;

private:
    void LoadResources();

    int _reward = 0;
    int currentCoin = 0;
    int _moveCount = 0;  // not saved
};
