#include "ui/LevelNumber.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Widgets.h"
#include "ui/LevelNumberLayout.h"

void LevelNumber::Start() {
    _levelNumber = engine::SaveStore::Load(kDayKey, 1);
    if (auto* label = engine::ComponentAt<engine::Text>(transform(), {LevelNumberLayout::kLabel}))
        label->text = fmt::format("DAY {0}", _levelNumber);
    Managers::EventManager::Instance()->ONLevelEnd.Subscribe<&LevelNumber::OnLevelEnd>(this);
}

void LevelNumber::OnLevelEnd(bool) {
    Managers::EventManager::Instance()->ONLevelEnd.Unsubscribe<&LevelNumber::OnLevelEnd>(this);
    engine::SaveStore::Save(kDayKey, _levelNumber + 1);
}
