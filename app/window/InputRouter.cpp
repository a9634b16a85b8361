#include "app/window/InputRouter.h"

#include <SDL.h>

#include <limits>

#include "app/window/SceneWalk.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace window {

using engine::Vector2;

namespace {

enum Held : std::uint8_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

std::uint8_t HeldBit(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return kLeft;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return kRight;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return kUp;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return kDown;
        default:
            return 0;
    }
}

}  // namespace

Vector2 InputRouter::ScreenSize() const {
    Vector2 size{static_cast<float>(windowW_), static_cast<float>(windowH_)};
    int best = std::numeric_limits<int>::max();
    ForEachRootCanvas([&](engine::Canvas* canvas) {
        if (canvas->sortingOrder < best) {
            best = canvas->sortingOrder;
            size = canvas->pixelSize;
        }
    });
    return size;
}

Vector2 InputRouter::ToScreen(float x, float y) const {
    Vector2 s = ScreenSize();
    return {x * s.x / static_cast<float>(windowW_),
            (static_cast<float>(windowH_) - y) * s.y / static_cast<float>(windowH_)};
}

Vector2 InputRouter::ToWindow(Vector2 p) const {
    Vector2 s = ScreenSize();
    return {p.x * static_cast<float>(windowW_) / s.x,
            static_cast<float>(windowH_) - p.y * static_cast<float>(windowH_) / s.y};
}

engine::Joystick* InputRouter::FindJoystick() {
    engine::Joystick* j = stick_.get();
    if (!j || !j->isActiveAndEnabled()) {
        j = engine::FindObjectOfType<engine::Joystick>();
        stick_ = j;
    }
    return j;
}

void InputRouter::PointerDown(Vector2 p) {
    if (engine::Application::isQuitting()) return;
    auto& events = engine::EventSystem::Current();
    engine::GameObject* hit = events.RaycastTopmost(p);
    engine::Joystick* stick = FindJoystick();
    // A press on the joystick itself is the joystick's own (it reads the offset from its centre);
    // a press that no UI takes on the lower screen drives it from where the finger landed.
    if (stick && !hit && p.y <= ScreenSize().y * kStickAreaShare) {
        mode_ = Mode::Stick;
        stickOrigin_ = p;
        stick->SetInput({});
        return;
    }
    mode_ = Mode::Ui;
    events.PointerDown(p);
}

void InputRouter::PointerMove(Vector2 p) {
    if (mode_ == Mode::Stick) {
        engine::Joystick* stick = FindJoystick();
        if (!stick) return;
        float r = stick->radius() * stick->transform()->lossyScale().x;
        if (r <= 0.0f) r = ScreenSize().y * 0.1f;
        stick->SetInput((p - stickOrigin_) / r);
        return;
    }
    engine::EventSystem::Current().PointerMove(p);
}

void InputRouter::PointerUp(Vector2 p) {
    Mode was = mode_;
    mode_ = Mode::None;
    if (was == Mode::Stick) {
        if (engine::Joystick* stick = FindJoystick()) stick->SetInput({});
        return;
    }
    if (was == Mode::Ui) engine::EventSystem::Current().PointerUp(p);
}

void InputRouter::UpdateKeyAxes() {
    keys_ = {static_cast<float>(((held_ & kRight) ? 1 : 0) - ((held_ & kLeft) ? 1 : 0)),
             static_cast<float>(((held_ & kUp) ? 1 : 0) - ((held_ & kDown) ? 1 : 0))};
}

void InputRouter::ApplyKeys() {
    bool active = keys_ != Vector2{};
    if (mode_ != Mode::Stick && (active || keysWereActive_))
        if (engine::Joystick* stick = FindJoystick()) stick->SetInput(keys_);
    keysWereActive_ = active;
}

void InputRouter::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine::Application::Quit();
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                engine::Application::Quit();
                break;
            }
            held_ |= HeldBit(e.key.keysym.scancode);
            UpdateKeyAxes();
            break;
        case SDL_KEYUP:
            held_ &= static_cast<std::uint8_t>(~HeldBit(e.key.keysym.scancode));
            UpdateKeyAxes();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                PointerDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (mode_ != Mode::None)
                PointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                PointerUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        default:
            break;
    }
}

}  // namespace window
