#pragma once
// Counters of the level being played: zombies killed and feet driven. Main thread.

class LevelStats {
public:
    LevelStats() = delete;

    static int DeadZombieCount() { return _deadZombieCount; }
    /// Feet, 0 to 2000.
    static int DistanceTraveled() { return _distanceTraveled; }
    static void AddDeadZombie() { _deadZombieCount += 1; }
    /// percent: the route fraction 0..1; stored as percent x 2000 feet, halves to even.
    static void SetDistanceTraveled(float percent);
    static void Reset() {
        _deadZombieCount = 0;
        _distanceTraveled = 0;
    }

    static constexpr float kRouteFeet = 2000.0f;

private:
    inline static int _deadZombieCount = 0;
    inline static int _distanceTraveled = 0;
};
