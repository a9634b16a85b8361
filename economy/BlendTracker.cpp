#include "economy/BlendTracker.h"

#include "core/EventManager.h"

void BlendTracker::FireBlendComplete() {
    Managers::EventManager::Instance()->OnONGarageBlendCompleted();
}
