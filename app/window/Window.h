#pragma once
// The game in a window: each frame the logic runs one fixed step (as headless), then the window
// draws the engine's state and feeds the player's input back. With `offscreen` it renders through
// SDL's offscreen driver, so screenshots need no display.

#include <string>

#include "platform/core/FrameDriver.h"

namespace window {

struct WindowRunOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Brambleton";
    /// Frames to run; negative runs until the application quits.
    int frames = -1;
    /// Render with no display (SDL's offscreen driver).
    bool offscreen = false;
    /// Sleep to keep Application::targetFrameRate (60 while it is -1); off for screenshots and tests.
    bool paced = true;
    /// Game time per frame: the headless frame time, so a seed plays out the same drawn or not.
    float frameTime = engine::FrameDriver::kHeadlessFrameTime;
    /// When set, frame `screenshotFrame` (1-based; the last frame when <= 0) is written there as a PNG.
    std::string screenshotPath;
    int screenshotFrame = -1;
    /// Draw only the screenshot frame (the logic still runs every frame).
    bool drawOnlyScreenshot = false;
};

/// Runs the loaded game in a window until it quits or `frames` ran. 0 on success; 1 when no window
/// or GL 3.3 context could be made, or the screenshot could not be written (the reason on stderr).
int Run(const WindowRunOptions& options);

/// `--screenshot FILE --frames N`: runs N frames offscreen at the given size and writes frame N.
int Screenshot(const std::string& path, int frames, int width = 1280, int height = 720);

/// True when a real window can be opened here (an X11 or Wayland display, or a video driver named in
/// SDL_VIDEODRIVER).
bool DisplayAvailable();

}  // namespace window
