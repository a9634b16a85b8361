/*
 * Builds the game's sounds from sine partials and filtered noise and keeps them in a process-wide
 * store that is looked up by name. Small helpers add notes, drums and noise to a mono float
 * buffer, and a function for each sound, or family of sounds, combines them. Loops are closed
 * either by rendering extra samples and blending them over the head, or by letting notes wrap
 * round the end. Normalizing is the last step for each sound, so the final peak does not depend on
 * how many layers were summed. Registration fills the store first, because the engine clips take
 * their lengths from the stored samples.
 */
#include "app/window/audio/ClipBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace sound {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// Rounds instead of truncating, so a product that lands just below a whole number does not lose a
// sample: 0.35 s gives 16800. The result is unsigned, so `seconds` must not be negative.
std::size_t Samples(float seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Fixed seed per clip: the same sounds every run.
struct Noise {
    // Must start non-zero: the shifts and xors turn zero into zero again, and the noise would be a
    // constant -1.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 and subtracting one maps the 32-bit state onto -1 to 1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Low and High both advance the same `y`, so an instance filters one signal with one of the two,
// called once per sample in order. Chained filters need an instance each.
struct OnePole {
    float a, y = 0.0f;
    // `a` is the share of the gap to the input closed per sample: a 6000 Hz cutoff gives 1 -
    // exp(-0.785), about 0.54, and lower cutoffs follow more slowly.
    explicit OnePole(float cutoffHz) : a(1.0f - std::exp(-kTwoPi * cutoffHz / kRate)) {}
    float Low(float x) { return y += a * (x - y); }
    float High(float x) { return x - Low(x); }
};

void Normalize(std::vector<float>& v, float peak) {
    float m = 0.0f;
    for (float s : v) m = std::max(m, std::fabs(s));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (m <= 0.0f) return;
    for (float& s : v) s *= peak / m;
}

// Noise has no period: render `fade` samples past the loop end and blend them over the head, so the
// last sample runs straight on into the first.
void CloseLoop(std::vector<float>& v, std::size_t length) {
    // `v` must hold at least `length` samples or this unsigned difference wraps round. A
    // one-second loop with 0.1 s extra gives 52800 - 48000 = 4800.
    std::size_t fade = v.size() - length;
    for (std::size_t i = 0; i < fade; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the head is wholly v[length], the sample rendered right after v[length - 1], so
        // the seam is continuous. The squares of the two weights add up to one, which keeps the
        // power of uncorrelated noise level through the blend.
        v[i] = v[i] * std::sqrt(t) + v[length + i] * std::sqrt(1.0f - t);
    }
    v.resize(length);
}

// One-shots end on silence even when their envelope has not quite died away.
void FadeTail(std::vector<float>& v, float seconds) {
    // Capped at the buffer's size so that the backward index below cannot run past the start.
    std::size_t n = std::min(v.size(), Samples(seconds));
    for (std::size_t i = 0; i < n; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Equal temperament around note 69 at 440 Hz: twelve notes halve or double the frequency, so 57
// gives 220 Hz.
float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

struct Tone {
    float harmonic2 = 0.3f, harmonic3 = 0.15f;
    float attack = 0.005f;  // seconds
    float decay = 4.0f;     // per second, exponential
};

// Adds a note; with `wrap` it runs on past the end into the head, which keeps music loops seamless.
void AddNote(std::vector<float>& v, float start, float freq, float duration, float amp, const Tone& tone,
             bool wrap) {
    std::size_t first = Samples(start), n = Samples(duration);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t at = first + i;
        // In an eight-second loop, a note starting at 7.75 s and lasting 0.5 s puts its last 0.25
        // s at the head. Without `wrap` that part is dropped.
        if (at >= v.size()) {
            if (!wrap) break;
            at %= v.size();
        }
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t / tone.attack) * std::exp(-tone.decay * t);
        float release = std::min(1.0f, (duration - t) / 0.01f);  // no click at the note's end
        float ph = kTwoPi * freq * t;
        v[at] += amp * env * release *
                 (std::sin(ph) + tone.harmonic2 * std::sin(2.0f * ph) + tone.harmonic3 * std::sin(3.0f * ph));
    }
}

// The hit wraps past the end unconditionally, so it suits loops, and `v` must not be empty.
void AddKick(std::vector<float>& v, float start, float amp) {
    std::size_t first = Samples(start), n = Samples(0.18f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch drops from 140 Hz towards 50 Hz. Phase is summed per sample because the
        // frequency keeps changing; multiplying a moving frequency by t would give a different
        // pitch curve.
        phase += kTwoPi * (50.0f + 90.0f * std::exp(-t * 30.0f)) / kRate;
        v[(first + i) % v.size()] +=
            amp * std::exp(-t * 18.0f) * std::sin(phase) * std::min(1.0f, (0.18f - t) / 0.01f);
    }
}

// The filter starts afresh for each hit, but the noise generator belongs to the caller and runs
// on, so hits within one loop differ.
void AddHat(std::vector<float>& v, float start, float amp, Noise& rng) {
    std::size_t first = Samples(start), n = Samples(0.05f);
    OnePole hp(6000.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        v[(first + i) % v.size()] += amp * std::exp(-t * 90.0f) * hp.High(rng.Next());
    }
}

Pcm EngineHum() {
    // Whole-hertz partials repeat exactly once a second; the rumble is noise and closed by a blend.
    const std::size_t n = Samples(1.0f), fade = Samples(0.1f);
    std::vector<float> v(n + fade);
    Noise rng{0x1234567u};
    OnePole rumble(180.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Swings between 0.5 and 1.0, with 25 whole cycles in the one-second loop.
        float firing = 0.75f + 0.25f * std::sin(kTwoPi * 25.0f * t);
        float tone = 0.0f;
        // Partials from 50 to 400 Hz weigh 1/k, the even ones half of that: 1/4 for k = 2, but 1/3
        // for k = 3.
        for (int k = 1; k <= 8; ++k)
            tone += std::sin(kTwoPi * 50.0f * static_cast<float>(k) * t) /
                    static_cast<float>(k * (k % 2 ? 1 : 2));
        v[i] = firing * tone + 0.6f * rumble.Low(rng.Next());
    }
    // Blending comes before normalizing because it changes the peaks and cuts off the extra
    // samples.
    CloseLoop(v, n);
    Normalize(v, 0.4f);
    return {std::move(v), true};
}

Pcm SkidHiss() {
    const std::size_t n = Samples(1.0f), fade = Samples(0.1f);
    std::vector<float> v(n + fade);
    Noise rng{0xBEEF01u};
    OnePole hp(1800.0f), lp(6500.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Seven whole cycles per second, so the wobble also meets itself at the loop's seam.
        float wobble = 0.8f + 0.2f * std::sin(kTwoPi * 7.0f * t);
        v[i] = wobble * lp.Low(hp.High(rng.Next()));
    }
    CloseLoop(v, n);
    Normalize(v, 0.35f);
    return {std::move(v), true};
}

Pcm ZombieHit(float baseHz, std::uint32_t seed) {
    std::vector<float> v(Samples(0.3f));
    Noise rng{seed};
    OnePole lp(900.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Starts at twice `baseHz` and settles towards it: 70 gives 140 Hz falling to 70 Hz.
        phase += kTwoPi * baseHz * (1.0f + std::exp(-t * 25.0f)) / kRate;
        float body = std::exp(-t * 18.0f) * std::sin(phase);
        float slap = std::exp(-t * 45.0f) * lp.Low(rng.Next());
        // The 2 ms rise makes the hit start from zero, so the noise cannot begin with a jump.
        v[i] = std::min(1.0f, t / 0.002f) * (body + 1.5f * slap);
    }
    FadeTail(v, 0.01f);
    Normalize(v, 0.8f);
    return {std::move(v), false};
}

Pcm ButtonClick() {
    std::vector<float> v(Samples(0.04f));
    Noise rng{0xC11Cu};
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Noise is drawn only for the first 2 ms, about 96 samples, and fades linearly to nothing.
        float tick = t < 0.002f ? rng.Next() * (1.0f - t / 0.002f) : 0.0f;
        v[i] = std::exp(-t * 150.0f) * std::sin(kTwoPi * 1800.0f * t) + 0.4f * tick;
    }
    FadeTail(v, 0.005f);
    for (std::size_t i = 0; i < 24; ++i) v[i] *= static_cast<float>(i) / 24.0f;  // half a millisecond in
    Normalize(v, 0.6f);
    return {std::move(v), false};
}

Pcm Jingle(const int* notes, int count, float step, float seconds, const Tone& tone) {
    std::vector<float> v(Samples(seconds));
    for (int i = 0; i < count; ++i) {
        float start = step * static_cast<float>(i);
        // Notes other than the last overlap the next one by 0.6 of a step. With a step of 0.14 s
        // and 1.8 s in all, they last 0.224 s, and the fourth starts at 0.42 s and rings for the
        // remaining 1.38 s.
        float length = i + 1 == count ? seconds - start : step * 1.6f;
        AddNote(v, start, Midi(notes[i]), length, 1.0f, tone, false);
        AddNote(v, start, Midi(notes[i] - 12), length, 0.35f, tone, false);
    }
    FadeTail(v, 0.05f);
    Normalize(v, 0.6f);
    return {std::move(v), false};
}

Pcm WinMusic() {
    static constexpr int notes[] = {72, 76, 79, 84};  // C major, up
    return Jingle(notes, 4, 0.14f, 1.8f, Tone{0.3f, 0.15f, 0.005f, 2.5f});
}

Pcm FailMusic() {
    static constexpr int notes[] = {67, 66, 65, 64};  // sliding down by semitones
    return Jingle(notes, 4, 0.28f, 1.8f, Tone{0.5f, 0.3f, 0.01f, 1.8f});
}

// Four bars of four beats over a loop that is exactly `seconds` long; every note wraps into the head.
Pcm MusicLoop(const int* roots, float seconds, bool drums, std::uint32_t seed, const Tone& lead) {
    std::vector<float> v(Samples(seconds));
    Noise rng{seed};
    // Sixteen beats fill the loop: 8 s gives 0.5 s per beat, 10 s gives 0.625 s.
    const float beat = seconds / 16.0f;
    const Tone bass{0.5f, 0.2f, 0.004f, 3.0f};
    for (int bar = 0; bar < 4; ++bar) {
        int root = roots[bar];
        for (int b = 0; b < 4; ++b) {
            float at = beat * static_cast<float>(bar * 4 + b);
            AddNote(v, at, Midi(root - 24), beat * 0.9f, 0.5f, bass, true);
            static constexpr int arp[] = {0, 7, 12, 16};
            AddNote(v, at, Midi(root + arp[b] + (b == 3 && bar % 2 ? -1 : 0)), beat * 1.5f, 0.25f, lead,
                    true);
            // Off-beats play the same pattern two places ahead, so offsets 12, 16, 0, 7 answer 0,
            // 7, 12, 16 on the beat.
            AddNote(v, at + beat * 0.5f, Midi(root + arp[(b + 2) % 4]), beat, 0.15f, lead, true);
            if (drums) {
                AddKick(v, at, 0.8f);
                AddHat(v, at + beat * 0.5f, 0.25f, rng);
            }
        }
    }
    Normalize(v, 0.5f);
    return {std::move(v), true};
}

Pcm LevelMusic() {
    static constexpr int roots[] = {57, 53, 60, 55};  // A minor, F, C, G
    return MusicLoop(roots, 8.0f, true, 0xA11CEu, Tone{0.4f, 0.25f, 0.004f, 5.0f});
}

Pcm UpgradeMusic() {
    static constexpr int roots[] = {60, 57, 62, 55};  // C, A minor, D minor, G
    return MusicLoop(roots, 10.0f, false, 0x6A7A6Eu, Tone{0.1f, 0.05f, 0.02f, 2.0f});
}

Pcm Ambiance() {
    // Wind: low noise swelling once per loop, with a thin high band on top.
    const std::size_t n = Samples(6.0f), fade = Samples(0.5f);
    std::vector<float> v(n + fade);
    Noise rng{0xA3B1u};
    OnePole low(400.0f), low2(250.0f), hp(3000.0f), lp(5000.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float swell = 0.6f + 0.4f * std::sin(kTwoPi * t / 6.0f);
        float air = lp.Low(hp.High(rng.Next()));
        // `swell` runs from 0.2 to 1.0, so the high band's weight moves the opposite way, from
        // 0.15 down to 0.03. The factor 6 lifts the low band, which two low-passes in a row leave
        // very quiet.
        v[i] = swell * low2.Low(low.Low(rng.Next())) * 6.0f + 0.15f * (1.2f - swell) * air;
    }
    CloseLoop(v, n);
    Normalize(v, 0.3f);
    return {std::move(v), true};
}

Pcm NotEnoughCoin() {
    std::vector<float> v(Samples(0.35f));
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Two buzzes of 0.12 s start at 0 and 0.18 s. Between them `local` is first above 0.12,
        // then negative, and the skipped samples keep their initial zero.
        float local = t < 0.15f ? t : t - 0.18f;
        if (local < 0.0f || local > 0.12f) continue;
        float env = std::min(1.0f, local / 0.005f) * std::min(1.0f, (0.12f - local) / 0.01f);
        float ph = kTwoPi * 150.0f * t;
        v[i] = env * (std::sin(ph) + 0.5f * std::sin(3.0f * ph) + 0.3f * std::sin(5.0f * ph));
    }
    Normalize(v, 0.5f);
    return {std::move(v), false};
}

Pcm UpgradeSfx() {
    std::vector<float> v(Samples(0.5f));
    float phase = 0.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Rises evenly from 600 Hz to 1800 Hz over the half second.
        phase += kTwoPi * (600.0f + 1200.0f * t / 0.5f) / kRate;
        float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 3.0f);
        v[i] = env * (std::sin(phase) + 0.3f * std::sin(2.0f * phase) * std::sin(kTwoPi * 16.0f * t));
    }
    FadeTail(v, 0.05f);
    Normalize(v, 0.5f);
    return {std::move(v), false};
}

Pcm Vendrel() {
    std::vector<float> v(Samples(0.4f));
    const Tone bell{0.0f, 0.0f, 0.002f, 9.0f};
    AddNote(v, 0.0f, Midi(95), 0.4f, 0.6f, bell, false);     // B6
    // Starts 0.07 s later and lasts 0.33 s, so both notes end with the buffer at 0.4 s.
    AddNote(v, 0.07f, Midi(100), 0.33f, 0.8f, bell, false);  // E7
    FadeTail(v, 0.02f);
    Normalize(v, 0.5f);
    return {std::move(v), false};
}

}  // namespace

ClipBank& ClipBank::Instance() {
    static ClipBank bank;
    return bank;
}

const Pcm* ClipBank::Add(std::string name, Pcm pcm) {
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid; a vector would break them.
    const Pcm* stored = &store_.emplace_back(std::move(pcm));
    for (Entry& e : index_)
        if (e.name == name) {
            // Only the index entry changes. The replaced samples stay in `store_`, so a voice
            // still playing them is not disturbed.
            e.pcm = stored;
            return stored;
        }
    index_.push_back({std::move(name), stored});
    return stored;
}

const Pcm* ClipBank::Find(std::string_view name) const {
    for (const Entry& e : index_)
        if (e.name == name) return e.pcm;
    return nullptr;
}

void ClipBank::SynthesizeGameClips() {
    if (synthesized_) return;
    synthesized_ = true;
    Add(std::string(clips::kEngineHum), EngineHum());
    Add(std::string(clips::kSkidHiss), SkidHiss());
    Add(std::string(clips::kZombieHit1), ZombieHit(70.0f, 0x11u));
    Add(std::string(clips::kZombieHit2), ZombieHit(85.0f, 0x22u));
    Add(std::string(clips::kZombieHit3), ZombieHit(58.0f, 0x33u));
    Add(std::string(clips::kButtonClick), ButtonClick());
    Add(std::string(clips::kWinMusic), WinMusic());
    Add(std::string(clips::kFailMusic), FailMusic());
    Add(std::string(clips::kLevelMusic), LevelMusic());
    Add(std::string(clips::kUpgradeMusic), UpgradeMusic());
    Add(std::string(clips::kAmbiance), Ambiance());
    Add(std::string(clips::kNotEnoughCoin), NotEnoughCoin());
    Add(std::string(clips::kUpgrade), UpgradeSfx());
    Add(std::string(clips::kVendrel), Vendrel());
}

void RegisterSynthesizedClips() {
    ClipBank& bank = ClipBank::Instance();
    bank.SynthesizeGameClips();
    // Must name only clips that SynthesizeGameClips adds: the result of Find is used below without
    // a null check.
    static constexpr std::string_view names[] = {
        clips::kEngineHum,  clips::kSkidHiss,     clips::kZombieHit1, clips::kZombieHit2,
        clips::kZombieHit3, clips::kButtonClick,  clips::kWinMusic,   clips::kFailMusic,
        clips::kLevelMusic, clips::kUpgradeMusic, clips::kAmbiance,   clips::kNotEnoughCoin,
        clips::kUpgrade,    clips::kVendrel};
    for (std::string_view name : names)
        engine::AudioClip::Create(std::string(name), bank.Find(name)->seconds());
}

}  // namespace sound
