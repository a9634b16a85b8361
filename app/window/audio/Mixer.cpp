/*
 * Turns the main thread's per-frame list of wanted voices into sound. Publish fills a list that
 * only the main thread holds and swaps it into the middle slot; Mix swaps it out, lets Adopt match
 * its commands to voices by id, then adds each playing voice to the output. Voices persist between
 * lists, so a buffer with no new list simply plays on. The voice table is touched only on the
 * mixing side, which is why it needs no lock.
 */
#include "app/window/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace sound {

Mixer::Mixer() = default;

void Mixer::Publish(const VoiceCmd* cmds, int count) {
    List& list = lists_[static_cast<std::size_t>(back_)];
    list.count = std::clamp(count, 0, kMaxCommands);
    std::copy(cmds, cmds + list.count, list.cmds.begin());
    // The swap hands over the filled list and takes back the middle one, read or not, so an unread
    // older list is simply overwritten next time. From the initial state, the first call stores 0
    // | 4 and gets 1 back. Release ordering makes the list's contents visible before its index.
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & 3;
}

void Mixer::Adopt(const List& list) {
    for (Voice& v : voices_) v.listed = false;
    for (int i = 0; i < list.count; ++i) {
        const VoiceCmd& c = list.cmds[static_cast<std::size_t>(i)];
        if (!c.pcm || c.pcm->samples.empty() || c.id == 0) continue;
        Voice* voice = nullptr;
        for (Voice& v : voices_)
            if (v.id == c.id) voice = &v;
        if (!voice) {
            for (Voice& v : voices_)
                if (v.id == 0) {
                    voice = &v;
                    break;
                }
            if (!voice) continue;  // every slot busy: this voice stays silent
            voice->id = c.id;
            voice->pcm = c.pcm;
            voice->pos = std::clamp(static_cast<double>(c.startSeconds) * kSampleRate, 0.0,
                                    static_cast<double>(c.pcm->samples.size()));
            voice->gain = c.gain;  // clips start from silence themselves; no ramp to blur their attack
            voice->stopping = false;
        }
        voice->target = c.gain;
        voice->pitch = std::max(c.pitch, 0.0f);
        voice->loop = c.loop;
        voice->paused = c.paused;
        voice->listed = true;
    }
    for (Voice& v : voices_)
        if (v.id != 0 && !v.listed && v.finished) {
            v = Voice{};
        } else if (v.id != 0 && !v.listed) {
            // Gone from the list: fade out over the next buffer instead of cutting off with a click.
            v.stopping = true;
            v.target = 0.0f;
            // Mix skips paused voices, so one stopped while paused would never fade out or free
            // its slot.
            v.paused = false;
        }
}

void Mixer::Mix(float* out, int frames) {
    if (middle_.load(std::memory_order_acquire) & kFresh) {
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & 3;
        Adopt(lists_[static_cast<std::size_t>(front_)]);
    }
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
    if (frames <= 0) return;
    const float perFrame = 1.0f / static_cast<float>(frames);
    for (Voice& v : voices_) {
        // Voices with zero gain are not skipped: their position moves on, so unmuting picks up at
        // the right place.
        if (v.id == 0 || v.paused || v.finished) continue;
        const float* s = v.pcm->samples.data();
        const double n = static_cast<double>(v.pcm->samples.size());
        const std::size_t last = v.pcm->samples.size() - 1;
        bool ended = false;
        // Gain moves linearly across the buffer, so frame-rate steps of the mixer make no zipper noise.
        // Locals, not members: out[] is float too, so the compiler would reload them every sample.
        const float g0 = v.gain, dg = (v.target - v.gain) * perFrame;
        const double step = v.pitch;
        const bool loop = v.loop;
        // What the last sample interpolates towards: the first sample in a loop, silence
        // otherwise.
        const float wrapTo = loop ? s[0] : 0.0f;
        double pos = v.pos;
        for (int f = 0; f < frames; ++f) {
            std::size_t i = static_cast<std::size_t>(pos);
            float frac = static_cast<float>(pos - static_cast<double>(i));
            float next = i < last ? s[i + 1] : wrapTo;
            // Using f + 1 makes the last frame land on the target gain, where the next buffer
            // starts.
            float x = (s[i] + (next - s[i]) * frac) * (g0 + dg * static_cast<float>(f + 1));
            out[2 * f] += x;
            out[2 * f + 1] += x;
            pos += step;
            if (pos >= n) {
                if (!loop) {
                    ended = true;
                    break;
                }
                // Keeps the fraction past the end: with 48000 samples, 47999.5 plus a step of 1
                // becomes 0.5. It also copes with steps longer than the clip.
                pos = std::fmod(pos, n);
            }
        }
        v.pos = pos;
        v.gain = v.target;
        if (v.stopping && (ended || v.gain <= 0.0f)) {
            v = Voice{};
        } else if (ended) {
            v.finished = true;
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Paused voices count too.
int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.id != 0 && !v.finished; }));
}

double Mixer::PositionOf(std::uint64_t id) const {
    // Free slots have id 0, so asking for 0 must not match one.
    for (const Voice& v : voices_)
        if (v.id == id && id != 0) return v.pos;
    return -1.0;
}

}  // namespace sound
