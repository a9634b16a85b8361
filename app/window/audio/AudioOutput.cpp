#include "app/window/audio/AudioOutput.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace sound {

namespace {
constexpr double kDrainSeconds = 0.25;  // how long a finished one-shot may ring on past the engine's end

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

/// ALSA prints lines of its own for a missing card before SDL can report it; the game says it itself, in
/// one line.
void QuietAlsa() {
    static const bool quiet = (snd_lib_error_set_handler(&IgnoreAlsaMessage), true);
    (void)quiet;
}
}  // namespace

AudioOutput::AudioOutput() : mixer_(std::make_unique<Mixer>()) {
    cmds_.reserve(Mixer::kMaxCommands);
}

AudioOutput::~AudioOutput() {
    Close();
}

void AudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioOutput*>(self)->mixer_->Mix(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(2 * sizeof(float)));
}

bool AudioOutput::Open() {
    if (device_) return true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    auto tryOpen = [&] {
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
        if (!device_) return false;
        const char* name = SDL_GetCurrentAudioDriver();
        driver_ = name ? name : "";
        SDL_PauseAudioDevice(device_, 0);
        return true;
    };

    QuietAlsa();
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        initedSubsystem_ = true;
        if (tryOpen()) return true;
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
    } else {
        why = SDL_GetError();
    }
    if (SDL_AudioInit("dummy") == 0) {
        initedDummy_ = true;
        if (tryOpen()) {
            dummy_ = true;
            engine::Log::Warning("No audio device (" + why + "), playing on the dummy driver");
            return true;
        }
        SDL_AudioQuit();
        initedDummy_ = false;
    }
    engine::Log::Error(std::string("No audio output at all: ") + SDL_GetError());
    return false;
}

void AudioOutput::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (initedDummy_) SDL_AudioQuit();
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedDummy_ = initedSubsystem_ = dummy_ = false;
    driver_.clear();
}

void AudioOutput::Render(float* out, int frames) {
    if (device_) SDL_LockAudioDevice(device_);
    mixer_->Mix(out, frames);
    if (device_) SDL_UnlockAudioDevice(device_);
}

std::uint64_t AudioOutput::ClipVoiceOf(const engine::AudioSource* source) const {
    auto it = tracks_.find(source);
    return it == tracks_.end() ? 0 : it->second.clipVoice;
}

void AudioOutput::Emit(const VoiceCmd& cmd) {
    if (cmd.pcm && static_cast<int>(cmds_.size()) < Mixer::kMaxCommands) cmds_.push_back(cmd);
}

void AudioOutput::Update() {
    engine::Runtime& rt = engine::Runtime::Current();
    // A fresh engine run may reuse the old one's addresses and ids: forget everything on a new run.
    if (&rt != runtime_ || rt.clock().frameCount < lastFrame_) {
        tracks_.clear();
        runtime_ = &rt;
        lastNow_ = -1.0;
    }
    lastFrame_ = rt.clock().frameCount;
    ++updates_;
    const double now = rt.clock().unscaledTime;
    const float elapsed = lastNow_ < 0.0 ? rt.clock().unscaledDeltaTime : static_cast<float>(now - lastNow_);
    lastNow_ = now;

    cmds_.clear();
    for (const engine::AudioSource* src : engine::AudioSource::Enabled()) {
        Track& track = tracks_[src];
        if (track.instanceId != src->instanceId()) {
            track = Track{};
            track.instanceId = src->instanceId();
        }
        track.seenFrame = updates_;
        Mirror(*src, track, now, elapsed);
    }
    std::erase_if(tracks_, [this](const auto& kv) { return kv.second.seenFrame != updates_; });
    mixer_->Publish(cmds_.data(), static_cast<int>(cmds_.size()));
}

void AudioOutput::Mirror(const engine::AudioSource& src, Track& track, double now, float elapsed) {
    const float pitch = std::fabs(src.pitch);
    const float gain = src.effectiveVolume();
    // A paused source keeps its position and voices; a stopped one has neither.
    const bool paused = !src.isPlaying() && (src.time() > 0.0f || !src.oneShots().empty());
    const float slack = elapsed * pitch * 1.5f + 0.05f;  // how far the engine may have moved since last time

    float clipStart = 0.0f;
    if (!paused) {
        if (src.isPlayingClip() && src.clip) {
            const engine::AudioClip* clip = src.clip.get();
            const float time = src.time();
            bool restart = track.clipVoice == 0 || track.clip != clip;
            if (!restart && time + 1e-4f < track.lastTime)
                restart = !(src.loop && track.lastTime + slack >= clip->length);
            if (restart) {
                track.clip = clip;
                track.clipVoice = ++nextId_;
                track.clipPcm = ClipBank::Instance().Find(clip->name);
                // Started since the last look: from the top, so its attack is heard. Else where the engine
                // is.
                clipStart = time <= elapsed * pitch + 1e-3f ? 0.0f : time;
            }
            track.lastTime = time;
            track.clipLoop = src.loop;
        } else {
            track.clipVoice = 0;
            track.clip = nullptr;
        }

        // The engine appends one-shots and drops finished ones in order, each losing the same time per
        // frame: match the old list against the new in order, and whatever is left over is new.
        scratch_.clear();
        std::size_t i = 0;
        bool stopped = false;
        auto vanish = [&](const Shot& s) {
            if (s.remaining <= slack)
                track.drains.push_back({s.id, s.pcm, s.scale, now + kDrainSeconds});
            else
                stopped = true;
        };
        for (const engine::AudioSource::Voice& v : src.oneShots()) {
            const void* clip = v.clip.get();
            while (i < track.shots.size() &&
                   !(track.shots[i].clip == clip && v.remaining <= track.shots[i].remaining))
                vanish(track.shots[i++]);
            if (i < track.shots.size()) {
                scratch_.push_back({clip, v.remaining, v.volumeScale, track.shots[i].id, track.shots[i].pcm});
                ++i;
            } else {
                scratch_.push_back(
                    {clip, v.remaining, v.volumeScale, ++nextId_, ClipBank::Instance().Find(v.clip->name)});
            }
        }
        while (i < track.shots.size()) vanish(track.shots[i++]);
        track.shots.swap(scratch_);
        if (stopped) track.drains.clear();  // a Stop silences what rings on as well
        std::erase_if(track.drains, [now](const Drain& d) { return d.until <= now; });
    }

    if (track.clipVoice)
        Emit({track.clipVoice, track.clipPcm, gain, pitch, clipStart, track.clipLoop, paused});
    for (const Shot& s : track.shots) Emit({s.id, s.pcm, gain * s.scale, pitch, 0.0f, false, paused});
    for (const Drain& d : track.drains) Emit({d.id, d.pcm, gain * d.scale, pitch, 0.0f, false, paused});
}

}  // namespace sound
