#pragma once
// The vehicle's stat and price tables on the persistent stat manager, as the loading scene carries them.

class PlayerStatManager;

namespace content {

/// The registered stat manager if there is one; else a new persistent one with the game's tables.
PlayerStatManager* CreatePlayerStatManager();

}  // namespace content
