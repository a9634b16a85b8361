#pragma once
// The vehicle's stat and price tables on the persistent stat manager, as the loading scene carries them.

#include "platform/core/GameObject.h"

class PlayerStatManager;

namespace content {

/// The registered stat manager if there is one; else a new persistent one with the game's tables.
PlayerStatManager* CreatePlayerStatManager();

/// A new object with a stat manager and the game's tables, left inactive: the manager is created (and
/// reads its prices from remote configuration) when the object is activated.
engine::GameObject* BuildInactivePlayerStatManager();

}  // namespace content
