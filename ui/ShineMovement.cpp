#include "ui/ShineMovement.h"

#include "platform/core/Time.h"

void ShineMovement::StartMovement() {
    _thisRect = GetComponent<engine::RectTransform>();
    _image = GetComponent<engine::Image>();
    _startPosition = transform()->localPosition();
    _endPosition = _startPosition + engine::Vector3{kSweepDistance, 0, 0};
    MoveRoutine().Forget();
}

void ShineMovement::StopMovement() {
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    // Stopped before any start: the image is fetched here, so the shine is hidden all the same.
    if (!_image) _image = GetComponent<engine::Image>();
    if (engine::Image* image = _image.get()) image->set_enabled(false);
}

engine::Task<> ShineMovement::MoveRoutine() {
    // Each run owns one source; starting a run cancels the one before it.
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.emplace();
    const engine::CancellationToken token = _cancellationTokenSource->Token();

    float elapsed = 0.0f;
    transform()->set_localPosition(_startPosition);
    if (engine::Image* image = _image.get()) image->set_enabled(true);
    _currentPosition = _startPosition;
    while (elapsed <= moveDuration) {
        if (token.IsCancellationRequested()) co_return;
        const float p = moveDuration > 0.0f ? elapsed / moveDuration : 1.0f;
        const float e = engine::Mathf::Clamp01(p * (2.0f - p));
        _currentPosition.x = _startPosition.x + (_endPosition.x - _startPosition.x) * e;
        transform()->set_localPosition(_currentPosition);
        elapsed += engine::Time::deltaTime();
        co_await engine::Tasks::NextFrame(token);  // a cancelled wait ends the run quietly
    }
    co_await engine::Tasks::DelaySeconds(kRestSeconds, token);
    MoveRoutine().Forget();
}
