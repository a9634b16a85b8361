#pragma once
// The player's input into the engine. Presses reach the UI through the event system (a button
// under the press is clicked, pointer-down receivers hear it); a press on the lower part of the
// screen that no UI takes drives the on-screen joystick from the press point, as on a phone; the
// arrow keys and WASD feed the same joystick. Escape or closing the window quits the application.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

union SDL_Event;

namespace engine {
class Joystick;
}

namespace window {

class InputRouter {
public:
    /// Share of the screen's height, from the bottom, where a free press starts the joystick.
    static constexpr float kStickAreaShare = 0.6f;

    /// The window's size in pixels (presses arrive in window pixels, origin top-left).
    void SetWindowSize(int width, int height) { windowW_ = width, windowH_ = height; }

    /// Window pixels to screen points of the UI (the root canvas's pixels, origin bottom-left).
    engine::Vector2 ToScreen(float windowX, float windowY) const;
    /// The inverse: where a screen point of the UI lies in the window.
    engine::Vector2 ToWindow(engine::Vector2 screen) const;
    /// The UI's screen size: the pixel size of the lowest-sorting root canvas, else the window's.
    engine::Vector2 ScreenSize() const;

    /// One SDL event (mouse, keyboard, quit, window close).
    void HandleEvent(const SDL_Event& event);

    // The same moves in screen points, for callers without SDL events.
    void PointerDown(engine::Vector2 screen);
    void PointerMove(engine::Vector2 screen);
    void PointerUp(engine::Vector2 screen);
    /// Direction keys as axes (-1..1); applied to the joystick at the next ApplyKeys.
    void SetKeyAxes(engine::Vector2 axes) { keys_ = axes; }
    /// Hands the key axes to the joystick while no press drives it (once more after release, to zero it).
    void ApplyKeys();

    /// True while a press drives the joystick from its press point.
    bool draggingStick() const { return mode_ == Mode::Stick; }

private:
    enum class Mode { None, Ui, Stick };
    engine::Joystick* FindJoystick();
    void UpdateKeyAxes();

    int windowW_ = 1280, windowH_ = 720;
    Mode mode_ = Mode::None;
    engine::Vector2 stickOrigin_;
    engine::Ref<engine::Joystick> stick_;
    engine::Vector2 keys_;
    bool keysWereActive_ = false;
    std::uint8_t held_ = 0;  // bits: left, right, up, down
};

}  // namespace window
