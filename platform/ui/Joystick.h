#pragma once
// The on-screen joystick. Its input is a point in the unit disc: the pointer dragged on it sets it,
// or an input source sets it directly. The knob (`handle`) sits at input × radius × handleRange.

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    float handleRange = 1.0f;  // knob travel as a share of the radius
    float deadZone = 0.0f;     // inputs shorter than this read as zero, 0..1
    AxisOptions axisOptions = AxisOptions::Both;
    /// The knob; moved with the input when set.
    Ref<RectTransform> handle;

    /// Axes in -1..1.
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    /// Sets the input (clamped to the unit disc, dead zone and axis options applied).
    void SetInput(Vector2 input);
    /// Half the background's width, in its local units (the knob's range at handleRange 1).
    float radius() const;
    /// Knob offset from the centre in anchored-position units.
    Vector2 knobOffset() const { return input_ * (radius() * handleRange); }

    void OnPointerDown(const PointerEventData& data) override { OnDrag(data); }
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData&) override { SetInput({}); }
    void OnDisable() override { SetInput({}); }

private:
    Vector2 input_;
};

}  // namespace engine
