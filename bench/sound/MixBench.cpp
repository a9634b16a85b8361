// Cost of one device buffer of mixing, and of the per-frame hand-over from the engine's sources.
// Both must stay free of heap allocations: Mix runs on the audio thread.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/window/audio/AudioOutput.h"
#include "bench/support/AllocCounter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"

namespace {

constexpr int kBuffer = 512;

void BM_MixVoices(benchmark::State& state) {
    sound::ClipBank::Instance().SynthesizeGameClips();
    const sound::Pcm* clips[] = {sound::ClipBank::Instance().Find(sound::clips::kEngineHum),
                                 sound::ClipBank::Instance().Find(sound::clips::kLevelMusic),
                                 sound::ClipBank::Instance().Find(sound::clips::kAmbiance)};
    sound::Mixer mixer;
    std::vector<sound::VoiceCmd> cmds;
    for (int i = 0; i < state.range(0); ++i)
        cmds.push_back(
            {std::uint64_t(i + 1), clips[i % 3], 0.2f, 0.8f + 0.01f * float(i), 0.0f, true, false});
    std::vector<float> out(2 * kBuffer);
    bench::AllocScope scope;
    for (auto _ : state) {
        mixer.Publish(cmds.data(), int(cmds.size()));  // a new list per buffer: the worst case
        mixer.Mix(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
    }
    scope.Report(state);
}
BENCHMARK(BM_MixVoices)->Arg(4)->Arg(16)->Arg(64);

void BM_UpdateFromSources(benchmark::State& state) {
    engine::Runtime::Reset();
    sound::RegisterSynthesizedClips();
    auto hum = engine::AudioClip::Find(sound::clips::kEngineHum);
    auto hit = engine::AudioClip::Find(sound::clips::kZombieHit1);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        s->clip = hum;
        s->loop = true;
        s->Play();
        sources.push_back(s);
    }
    sound::AudioOutput out;
    std::vector<float> buffer(2 * 800);
    int frame = 0;
    for (int i = 0; i < 120; ++i) {  // warm up: maps and lists at their working size
        engine::Runtime::Current().Frame(1.0f / 60.0f);
        out.Update();
    }
    bench::AllocScope scope;
    for (auto _ : state) {
        if (++frame % 30 == 0) sources[std::size_t(frame) % sources.size()]->PlayOneShot(hit);
        engine::Runtime::Current().Frame(1.0f / 60.0f);
        out.Update();
        out.Render(buffer.data(), 800);
    }
    scope.Report(state);
    engine::Runtime::Reset();
}
BENCHMARK(BM_UpdateFromSources)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
