#pragma once
// Where ArcadeVehicleController finds the part of a front wheel that spins, by child index below the wheel.

namespace Torvik {

struct ArcadeVehicleLayout {
    static constexpr int kWheelMesh = 0;
};

}  // namespace Torvik
