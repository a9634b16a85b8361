#pragma once
// Marks the vehicle object; carries no data and does nothing.

#include "platform/core/GameObject.h"

class PlayerGas : public engine::Component {};
