#pragma once
// The haptics library: preset vibration patterns and a global enable switch. The local back end
// vibrates nothing; it records every request of the current run, which tests and the timeline read.

#include <vector>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

struct HapticRequest {
    HapticPreset preset;
    bool played;  // false when the global switch was off
};

class Haptics {
public:
    /// Plays a preset pattern unless haptics are switched off.
    static void PlayPreset(HapticPreset preset);
    /// The global switch (on at start); the vibration setting drives it.
    static bool hapticsEnabled();
    static void set_hapticsEnabled(bool enabled);
    /// Every request of the current run, in order.
    static const std::vector<HapticRequest>& requests();
    /// How many times the preset was actually played in the current run.
    static int PlayedCount(HapticPreset preset);
};

}  // namespace engine
