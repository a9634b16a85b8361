#pragma once
// The logo intro: one second after it becomes active the logo icon pops up from nothing to full size
// with an overshoot.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

/// The logo icon and the logo text (not animated) by child index: VendrelAnimationLayout.
class VendrelAnimation final : public engine::Component {
public:
    static constexpr float kDelaySeconds = 1.0f;  // the icon keeps its scene scale until then
    static constexpr float kPopSeconds = 0.35f;

protected:
    void Start() override;

private:
    engine::Ref<engine::Transform> _horse;
    engine::Ref<engine::Transform> _vendrelText;
};
