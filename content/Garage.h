#pragma once
// The garage (build index 3): a room with the vehicle on show, the camera's move into the garage view,
// five upgrade buttons, six stat rows, the coin total and the way back to the level.

#include <string_view>

#include "platform/core/Scene.h"

namespace content {

inline constexpr int kGarageBuildIndex = 3;

/// The empty root object where the vehicle on show goes; the camera's view is aimed at it.
inline constexpr std::string_view kDisplayVehicleSpot = "DisplayVehicleSpot";

/// Builds the garage scene. It relies on the persistent managers of the loading scene (stat manager,
/// wallet, audio manager); the garage music plays when the audio manager has the garage clip.
void BuildGarage(engine::Scene& scene);

}  // namespace content
