#pragma once
// Marks the garage panel that holds the upgrade buttons.

#include "platform/core/GameObject.h"

class UpgradePanel final : public engine::Component {};
