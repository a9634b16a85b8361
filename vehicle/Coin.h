#pragma once
// A coin: after its drop it spins, hops up at 2.5 s and flies to the vehicle at 35 units per second;
// reaching the point one unit above the vehicle's origin adds exactly one coin to the wallet.

#include "platform/core/Routine.h"
#include "vehicle/Collectible.h"

class Coin : public Collectible {
public:
    void Drop() override;
    void GetCollected() override;
    /// Starts the spin and the routine that hops and sends the coin flying.
    void Rotate();
    engine::Routine MoveToPlayer();

    bool IsRotating() const { return isRotating; }
    bool IsDraggingToPlayer() const { return isDraggingToPlayer; }

    /// Coins that reached the vehicle since the program started.
    static int CollectedCount() { return collectedCount_; }

    static constexpr float kSpinDelay = 0.5f;   // seconds after the drop
    static constexpr float kSpinSpeed = 60.0f;  // degrees per second about its own up axis
    static constexpr float kHopDelay = 2.0f;    // seconds of spinning before the hop
    static constexpr float kHopHeight = 0.5f;   // world units
    static constexpr float kHopSeconds = 0.1f;
    static constexpr float kFlightSpeed = 35.0f;  // units per second
    static constexpr float kCollectDistance = 0.1f;

protected:
    void Update() override;

private:
    bool isRotating = false;
    bool isDraggingToPlayer = false;

    inline static int collectedCount_ = 0;
};
