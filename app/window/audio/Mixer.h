#pragma once
// The audio thread's half of the output: a fixed table of voices mixed into interleaved stereo
// floats. The main thread publishes the wanted voices once per frame through a triple buffer;
// Mix reads the newest list, so neither side waits and Mix never allocates.

#include <array>
#include <atomic>
#include <cstdint>

#include "app/window/audio/ClipBank.h"

namespace sound {

/// One voice the main thread wants heard this frame.
struct VoiceCmd {
    std::uint64_t id = 0;       // stable while the same playback goes on; never 0
    const Pcm* pcm = nullptr;   // owned by the ClipBank
    float gain = 0.0f;          // linear: source volume times its groups' gain, 0 when muted
    float pitch = 1.0f;         // playback rate, >= 0
    float startSeconds = 0.0f;  // where a voice new to the mixer starts
    bool loop = false;
    bool paused = false;
};

class Mixer {
public:
    static constexpr int kMaxCommands = 64;
    static constexpr int kMaxVoices = 96;  // room for voices fading out after a stop

    Mixer();

    /// Main thread: replaces the wanted voices (at most kMaxCommands; the rest are dropped).
    void Publish(const VoiceCmd* cmds, int count);
    /// Audio thread: mixes `frames` stereo frames into `out` (overwriting it).
    void Mix(float* out, int frames);

    /// Audio thread (or tests with no device): voices that currently sound or fade.
    int activeVoices() const;
    /// Audio thread (or tests): the play position in samples of the voice with `id`, or -1.
    double PositionOf(std::uint64_t id) const;

private:
    struct List {
        std::array<VoiceCmd, kMaxCommands> cmds;
        int count = 0;
    };
    struct Voice {
        std::uint64_t id = 0;  // 0 = free
        const Pcm* pcm = nullptr;
        double pos = 0.0;  // samples
        float gain = 0.0f, target = 0.0f, pitch = 1.0f;
        bool loop = false, paused = false, stopping = false, listed = false;
        bool finished = false;  // ran out while still listed: kept silent so it is not started again
    };
    void Adopt(const List& list);

    std::array<List, 3> lists_;
    static constexpr int kFresh = 4;
    std::atomic<int> middle_{1};  // index of the hand-over list, | kFresh when unread
    int back_ = 0;                // main thread's list
    int front_ = 2;               // audio thread's list
    std::array<Voice, kMaxVoices> voices_;
};

}  // namespace sound
