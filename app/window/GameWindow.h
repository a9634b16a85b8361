#pragma once
// A window with an OpenGL 3.3 core context that draws the engine's current state (scene, then UI)
// and turns SDL events into the engine's input. Offscreen, it renders with no display at all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/InputRouter.h"
#include "app/window/SceneRenderer.h"
#include "app/window/UiRenderer.h"

struct SDL_Window;

namespace window {

/// True when one of the folders of `searchPath` (a PATH value) holds an executable `program`. The
/// browser hand-off starts xdg-open and cannot tell when it is missing, so this is asked first.
bool OnSearchPath(const std::string& program, const std::string& searchPath);

class GameWindow {
public:
    struct Settings {
        int width = 1280;
        int height = 720;
        std::string title = "Brambleton";
        bool offscreen = false;  // SDL's offscreen video driver
    };

    /// Opens the window and its context, or null with the reason in `error`. A window on screen needs a
    /// display: SDL's fallback to its offscreen or dummy driver counts as none, unless SDL_VIDEODRIVER
    /// asks for that driver.
    static std::unique_ptr<GameWindow> Open(const Settings& settings, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Delivers every pending SDL event, then the direction keys, to the engine.
    void PumpEvents();
    /// Gives every enabled camera the window's aspect, so that the visibility pass sees what is drawn.
    void MatchCameras();
    /// Draws the engine's state into the back buffer.
    void Draw();
    /// Shows the back buffer.
    void Present();
    /// The back buffer as RGBA rows from the top, after Draw and before Present.
    std::vector<std::uint8_t> ReadPixels() const;
    /// ReadPixels written as a PNG; false, with why in `error` when given, when the file could not be
    /// written in full (a full disk included).
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    int width() const { return width_; }
    int height() const { return height_; }
    InputRouter& input() { return input_; }
    const FrameStats& stats() const { return stats_; }
    const SceneRenderer& scene() const { return *scene_; }

private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool ownsUrlOpener_ = false;
    InputRouter input_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    FrameStats stats_;
};

}  // namespace window
