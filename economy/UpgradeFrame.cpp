#include "economy/UpgradeFrame.h"

#include <string>

#include "economy/EnumNames.h"
#include "economy/UpgradeFrameLayout.h"
#include "platform/core/ChildPath.h"
#include "platform/storage/SaveStore.h"

void UpgradeFrame::Start() {
    statTypeText = engine::ComponentAt<engine::Text>(transform(), {UpgradeFrameLayout::kName});
    statValueText = engine::ComponentAt<engine::Text>(transform(), {UpgradeFrameLayout::kValue});
    const std::string name = economy::NameOf(statType);
    if (engine::Text* t = statTypeText.get()) t->text = name;
    // Nothing in the game writes these keys, so the label reads 0 unless a value was stored otherwise.
    if (engine::Text* t = statValueText.get())
        t->text = std::to_string(engine::SaveStore::Load(name + "Value", 0));
}
