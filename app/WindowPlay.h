#pragma once
// The game in a window: a person at the controls, or the autopilot with its timeline; offscreen for
// --screenshot. The logic runs the same fixed frames as headless; the window only draws and feeds input.

#include <ostream>

#include "app/HeadlessRun.h"

namespace app {

struct Options;

/// Returns the program's exit status. With options.screenshot set it renders offscreen, the autopilot
/// drives, and frame options.frames of the level of run options.runs (counted from its load) is written as a
/// PNG.
int PlayInWindow(const Options& options, std::ostream& out, const GameStart& start);

/// Whether a run without --window/--headless gets a window: only when a display is there.
bool WantsWindow(const Options& options);

}  // namespace app
