#include "platform/ui/Joystick.h"

namespace engine {

float Joystick::radius() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->size().x * 0.5f : 0.0f;
}

void Joystick::SetInput(Vector2 v) {
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    float m = v.magnitude();
    if (m < deadZone || m == 0.0f) {
        v = {};
    } else if (m > 1.0f) {
        v = v / m;
    }
    input_ = v;
    if (RectTransform* knob = handle.get()) knob->set_anchoredPosition(knobOffset());
}

void Joystick::OnDrag(const PointerEventData& data) {
    auto* rt = GetComponent<RectTransform>();
    float r = radius() * transform()->lossyScale().x;
    if (!rt || r <= 0.0f) return;
    Vector2 d = data.position - rt->screenCenter();
    SetInput(d / r);
}

}  // namespace engine
