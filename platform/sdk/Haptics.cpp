#include "platform/sdk/Haptics.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace engine {

namespace {
// Per run, so that each engine instance starts with haptics on and an empty record.
struct HapticsState final : Subsystem {
    HapticsState() { requests.reserve(kRoom); }
    // A run's crushes buzz a few hundred times: room for them up front keeps the record off the frames.
    static constexpr std::size_t kRoom = 1024;
    bool enabled = true;
    std::vector<HapticRequest> requests;
};
HapticsState& State() {
    return Runtime::Current().Get<HapticsState>();
}
}  // namespace

void Haptics::PlayPreset(HapticPreset preset) {
    HapticsState& s = State();
    s.requests.push_back({preset, s.enabled});
}

bool Haptics::hapticsEnabled() {
    return State().enabled;
}
void Haptics::set_hapticsEnabled(bool enabled) {
    State().enabled = enabled;
}
const std::vector<HapticRequest>& Haptics::requests() {
    return State().requests;
}

int Haptics::PlayedCount(HapticPreset preset) {
    const auto& r = State().requests;
    return static_cast<int>(std::count_if(
        r.begin(), r.end(), [preset](const HapticRequest& q) { return q.played && q.preset == preset; }));
}

}  // namespace engine
