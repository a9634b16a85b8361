#include "ui/VersionCatcher.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

void VersionCatcher::Start() {
    if (auto* label = GetComponent<engine::Text>())
        label->text = std::string("v.") + engine::Application::version();
}
