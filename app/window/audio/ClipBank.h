#pragma once
// Sample data behind the engine's clips, found by clip name. The engine's clips carry only a name
// and a length; the output looks the samples up here. Samples are mono floats at kSampleRate.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sound {

inline constexpr int kSampleRate = 48000;

/// Immutable once added to the bank, so the audio thread may read it without a lock.
struct Pcm {
    std::vector<float> samples;  // mono, kSampleRate per second
    bool loops = false;          // a loop runs the whole clip, the last sample joining the first
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

/// The clip names the game's content uses for the synthesized sounds.
namespace clips {
inline constexpr std::string_view kEngineHum = "EngineHum";
inline constexpr std::string_view kSkidHiss = "SkidHiss";
inline constexpr std::string_view kZombieHit1 = "ZombieHit1";
inline constexpr std::string_view kZombieHit2 = "ZombieHit2";
inline constexpr std::string_view kZombieHit3 = "ZombieHit3";
inline constexpr std::string_view kButtonClick = "ButtonClick";
inline constexpr std::string_view kWinMusic = "WinMusic";
inline constexpr std::string_view kFailMusic = "FailMusic";
inline constexpr std::string_view kLevelMusic = "LevelMusic";
inline constexpr std::string_view kUpgradeMusic = "UpgradeMusic";
inline constexpr std::string_view kAmbiance = "Ambiance";
inline constexpr std::string_view kNotEnoughCoin = "NotEnoughCoin";
inline constexpr std::string_view kUpgrade = "Upgrade";
inline constexpr std::string_view kVendrel = "Vendrel";
}  // namespace clips

/// Process-wide sample store (main thread only). Entries are never freed, so a Pcm pointer handed to
/// the audio thread stays valid for the life of the program.
class ClipBank {
public:
    static ClipBank& Instance();

    /// Stores `pcm` under `name`; a later Add with the same name replaces what Find returns.
    const Pcm* Add(std::string name, Pcm pcm);
    /// The samples stored under `name`, or null.
    const Pcm* Find(std::string_view name) const;

    /// Synthesizes the game's clips into the bank on the first call; later calls do nothing.
    void SynthesizeGameClips();

private:
    struct Entry {
        std::string name;
        const Pcm* pcm;
    };
    std::deque<Pcm> store_;
    std::vector<Entry> index_;
    bool synthesized_ = false;
};

/// Synthesizes the game's clips (once per process) and registers an engine clip of the right length
/// for each name in the current engine run, so AudioClip::Find(name) gives it.
void RegisterSynthesizedClips();

}  // namespace sound
