#pragma once
// Press feedback for a button: on pointer down it shrinks to 0.8, vibrates lightly, clicks, and grows
// back to full size over 0.5 s with a quadratic ease-out.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace UI::MainMenu {

/// Sits on the button's object. Whether the button is interactable does not matter; only Disabled does.
class ButtonAnimation final : public engine::Component, public engine::IPointerDownHandler {
public:
    /// While true, presses give no feedback.
    bool Disabled() const { return _disabled; }
    void set_Disabled(bool value) { _disabled = value; }

    void OnPointerDown(const engine::PointerEventData& data) override;

    static constexpr float kPopSeconds = 0.5f;  // scaled game time back to full size

protected:
    void Start() override;
    /// Stops the last pop; the scale stays where it left it.
    void OnDisable() override;

private:
    engine::Routine FramePopRoutine();

    engine::Ref<engine::RectTransform> _rect;
    engine::Vector3 _defaultScale{1, 1, 1};
    engine::Vector3 _pressedDownScale{0.8f, 0.8f, 0.8f};
    engine::RoutineHandle _ScalePopRoutine;  // the pop started last
    bool _disabled = false;
};

}  // namespace UI::MainMenu
