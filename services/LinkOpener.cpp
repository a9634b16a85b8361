#include "services/LinkOpener.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace UI {

void LinkOpener::Start() {
    _button = GetComponent<engine::Button>();
    if (engine::Button* b = _button.get()) b->onClick.AddListener<&LinkOpener::OpenLink>(this);
}

void LinkOpener::OpenLink() {
    if (_linkIsOpening) return;
    _linkIsOpening = true;
    Invoke("ResetLinkOpening", kLockSeconds, [this] { ResetLinkOpening(); });
    if (url.empty()) {
        engine::Log::Warning("LinkOpener: no address set");
        return;
    }
    engine::Application::OpenURL(url);
}

void LinkOpener::ResetLinkOpening() {
    _linkIsOpening = false;
}

}  // namespace UI
