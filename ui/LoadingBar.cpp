#include "ui/LoadingBar.h"

#include "platform/core/Time.h"

namespace UI {

void LoadingBar::Awake() {
    _loadingBar = GetComponent<engine::Image>();
    if (engine::Image* image = _loadingBar.get()) image->set_fillAmount(0.0f);
    Fill().Forget();
}

engine::Task<> LoadingBar::Fill() {
    float elapsed = 0.0f;
    while (elapsed <= kFillSeconds) {
        if (engine::Image* image = _loadingBar.get()) image->set_fillAmount(elapsed / kFillSeconds);
        elapsed += engine::Time::deltaTime();
        co_await engine::Tasks::NextFrame();
    }
}

}  // namespace UI
