#include "ui/FPSDisplay.h"

#include <cstdio>

#include "platform/core/Time.h"

namespace UI {

void FPSDisplay::Start() {
    uguiText = GetComponent<engine::Text>();
    timeleft = updateInterval;
}

void FPSDisplay::Update() {
    const float dt = engine::Time::deltaTime();
    // A paused frame has no scaled length to measure: it is left out, and the read-out holds.
    if (dt <= 0.0f) return;
    timeleft -= dt;
    accum += engine::Time::timeScale() / dt;
    ++frames;
    if (timeleft > 0.0f) return;
    currentFPS = accum / static_cast<float>(frames);
    if (engine::Text* label = uguiText.get()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f FPS", static_cast<double>(currentFPS));
        label->text = text;
    }
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0;
}

}  // namespace UI
