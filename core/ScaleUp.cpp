#include "core/ScaleUp.h"

namespace Utilities {

void ScaleUp::OnEnable() {
    _startScale = transform()->localScale();
    ScaleUpTween();
}

void ScaleUp::ScaleUpTween() {
    _scaleUpTweenHandle = engine::Motion::Create(_startScale, scaleUpScale, tweenDuration)
                              .WithEase(engine::Ease::OutBack)
                              .BindToLocalScale(transform());
}

void ScaleUp::OnDisable() {
    if (_scaleUpTweenHandle.IsActive()) _scaleUpTweenHandle.Cancel();
    transform()->set_localScale(_startScale);
}

}  // namespace Utilities
