#pragma once
// A joystick source for unattended play: each frame it points the vehicle's on-screen joystick at the road
// a little ahead of the vehicle and keeps the stick pushed forward, as a player holding the throttle would.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

namespace engine {
class Joystick;
class SplineComputer;
class Transform;
}  // namespace engine
namespace Torvik {
class ArcadeVehicleController;
}

namespace app {

class Autopilot {
public:
    struct Settings {
        float lookAhead = 16.0f;  // world units of road ahead of the vehicle that it aims at [Limit: > 0]
        float fullLockAngle =
            25.0f;  // degrees between heading and aim point that give full steering [Limit: > 0]
        // Seconds of the current turn counted in ahead: the body keeps turning after the stick centres, so
        // steering on the heading it will have damps the weaving [Limit: >= 0].
        float anticipation = 0.4f;
    };

    Autopilot() = default;
    explicit Autopilot(Settings settings) : settings_(settings) {}
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    /// The stick for a vehicle at `position` heading `forward` and turning at `yawRate` (degrees per second,
    /// positive to the right) on `road` (`roadLength` world units long): x steers (-1 full left, +1 full
    /// right, in the sense the driving model turns), y is the throttle. The stick stays on the rim of its
    /// disc, so the throttle never drops below about 0.7 and the vehicle keeps rolling while it turns.
    static engine::Vector2 Stick(const engine::SplineComputer& road, float roadLength,
                                 engine::Vector3 position, engine::Vector3 forward, float yawRate,
                                 const Settings& settings);

    /// Drives from now on, on the current runtime: every frame, before the components' updates read the
    /// joystick. It finds the vehicle by itself, again after a reload.
    void Attach();
    void Detach();
    bool attached() const { return hook_ != 0; }

    /// One frame's work (what the hook runs): false while there is no vehicle, joystick or road to drive.
    bool Drive();
    /// The stick last set, for the timeline and tests.
    engine::Vector2 lastStick() const { return lastStick_; }

private:
    bool Bind();

    Settings settings_;
    engine::Runtime* runtime_ = nullptr;
    engine::Runtime::HookId hook_ = 0;
    engine::Ref<Torvik::ArcadeVehicleController> vehicle_;
    engine::Ref<engine::Joystick> joystick_;
    engine::Ref<engine::SplineComputer> road_;
    float roadLength_ = 0.0f;
    engine::Vector2 lastStick_;
};

}  // namespace app
