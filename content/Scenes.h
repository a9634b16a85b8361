#pragma once
// The game's scenes by build index, built in code.

#include "platform/tasks/Task.h"

namespace content {

inline constexpr int kLevelOneBuildIndex = 1;
inline constexpr int kLevelTwoBuildIndex = 2;

/// Registers every scene builder with the scene manager; the program calls it once at start-up.
void RegisterScenes();

/// The game's start: the loading scene, whose start-up chain brings up the managers and opens the level
/// last played.
engine::Task<> StartGame();

/// A level without the loading scene (tests and benchmarks): the persistent managers a level needs (the stat
/// tables, the audio manager and the zombie pool with its templates), the pool built one zombie a frame, then
/// level 1 loaded. Completes once the load has been asked for; run frames to drive it. `level` is the build
/// index to load.
engine::Task<> StartWithoutLoadingScene(int level = kLevelOneBuildIndex);

}  // namespace content
