#include "platform/ui/Widgets.h"

#include <cmath>

#include "platform/core/Time.h"

namespace engine {

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::OnEnable() {
    EventSystem::Current().Add(this);
}

void Graphic::OnDisable() {
    if (slot_.system) slot_.system->Remove(this);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Slider::Set(float v, bool notify) {
    if (wholeNumbers) v = std::round(v);
    v = Mathf::Clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Slider::set_minValue(float v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    Set(value_, true);
}

void Slider::set_maxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    Set(value_, true);
}

void ProceduralProgressBar::set_segmentCount(int n) {
    segmentCount_ = n < 1 ? 1 : n;
    set_value(value_);
}

void UIParticle::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    elapsed_ = 0.0f;
    ++playCount_;
}

void UIParticle::Update() {
    if (!playing_ || loop) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= duration) playing_ = false;
}

}  // namespace engine
