#pragma once
// The game's sound set-up, as the loading scene carries it: the persistent audio manager with its mixer,
// the four snapshots, the five sources and the clips looked up by name.

#include <memory>
#include <string_view>

#include "platform/audio/AudioMixer.h"

namespace Managers {
class AudioManager;
}

namespace content {

/// The mixer's groups under "Master": level and garage music, interface and hit sounds, the ambience.
inline constexpr std::string_view kMusicGroup = "Music";
inline constexpr std::string_view kSfxGroup = "Sfx";
inline constexpr std::string_view kAmbianceGroup = "Ambiance";

/// The registered audio manager if there is one; else a new persistent one. Clips are looked up by name
/// now, so a sound output must register them first; without them every source stays silent.
Managers::AudioManager* CreateAudioManager();

/// A group of the mixer CreateAudioManager made, or null (no such group, or no such manager).
std::shared_ptr<engine::AudioMixerGroup> FindMixerGroup(std::string_view name);

/// True when the manager has a clip for the level's loops, so a level's music controller has
/// something to play.
bool HasLevelLoops();

}  // namespace content
