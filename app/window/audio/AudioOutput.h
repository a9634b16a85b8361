#pragma once
// The game's sound on the speakers: mirrors the engine's enabled audio sources into the mixer once
// per frame and plays the mix through an SDL audio device (48 kHz float stereo). With no usable
// device it falls back to SDL's dummy driver, so the game runs the same without a sound card.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/audio/Mixer.h"

namespace engine {
class AudioSource;
class Runtime;
}  // namespace engine

namespace sound {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default device, else the dummy driver (logging one line). False only when both fail.
    bool Open();
    /// Main thread, after the engine's frame: hands the sources' state to the mixer.
    void Update();
    /// Stops the device; Update and Render keep working without it.
    void Close();

    bool isOpen() const { return device_ != 0; }
    /// True when the default device would not open and the dummy driver plays instead.
    bool usingDummy() const { return dummy_; }
    /// The SDL audio driver in use, empty while closed.
    const std::string& driver() const { return driver_; }

    /// Mixes `frames` stereo frames into `out` as the device would; for tests and offline
    /// rendering, only while no device is open.
    void Render(float* out, int frames);
    Mixer& mixer() { return *mixer_; }

    /// The mixer id of the voice playing `source`'s assigned clip (0 when none): for tests.
    std::uint64_t ClipVoiceOf(const engine::AudioSource* source) const;

private:
    struct Shot {
        const void* clip;
        float remaining;
        float scale;
        std::uint64_t id;
        const Pcm* pcm;
    };
    struct Drain {
        std::uint64_t id;
        const Pcm* pcm;
        float scale;
        double until;  // real seconds
    };
    struct Track {
        std::uint64_t instanceId = 0;
        int seenFrame = -1;
        const void* clip = nullptr;
        std::uint64_t clipVoice = 0;
        float lastTime = 0.0f;
        bool clipLoop = false;
        const Pcm* clipPcm = nullptr;
        std::vector<Shot> shots;
        std::vector<Drain> drains;  // one-shots the engine finished, still sounding here
    };
    void Mirror(const engine::AudioSource& src, Track& track, double now, float elapsed);
    void Emit(const VoiceCmd& cmd);
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::unique_ptr<Mixer> mixer_;
    std::uint32_t device_ = 0;
    bool initedSubsystem_ = false, initedDummy_ = false, dummy_ = false;
    std::string driver_;

    const engine::Runtime* runtime_ = nullptr;
    int updates_ = 0;
    int lastFrame_ = 0;
    double lastNow_ = -1.0;
    std::uint64_t nextId_ = 0;
    std::unordered_map<const engine::AudioSource*, Track> tracks_;
    std::vector<VoiceCmd> cmds_;
    std::vector<Shot> scratch_;
};

}  // namespace sound
