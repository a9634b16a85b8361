#pragma once
// Placeholder on the zombie templates; carries no data and does nothing.

#include "platform/core/GameObject.h"

class ZombieHealth : public engine::Component {};
