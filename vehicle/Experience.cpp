#include "vehicle/Experience.h"

void Experience::GetCollected() {
    if (!isCollected) Collectible::GetCollected();
}
