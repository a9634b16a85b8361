#include "app/window/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace sound;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameSamples = kSampleRate / 60;  // one engine frame of sound

class AudioOutputTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClipBank& bank = ClipBank::Instance();
        bank.Add("TestDc", Pcm{std::vector<float>(kSampleRate, 0.5f), true});
        bank.Add("TestShot", Pcm{std::vector<float>(kSampleRate / 10, 0.25f), false});
        Pcm ramp{std::vector<float>(kSampleRate), true};
        for (int i = 0; i < kSampleRate; ++i) ramp.samples[std::size_t(i)] = float(i) / kSampleRate;
        bank.Add("TestRamp", std::move(ramp));
        dc = engine::AudioClip::Create("TestDc", 1.0f);
        shot = engine::AudioClip::Create("TestShot", 0.1f);
        ramp_ = engine::AudioClip::Create("TestRamp", 1.0f);
    }

    engine::AudioSource* Source(const std::shared_ptr<engine::AudioClip>& clip, bool loop = true) {
        auto* go = engine::GameObject::Create("Speaker");
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        if (clip) s->Play();
        return s;
    }

    // One engine frame, then its sound, as the game loop does.
    void Step() {
        Frames(1, kDt);
        out.Update();
        out.Render(buffer.data(), kFrameSamples);
    }
    float Last() const { return buffer[2 * (kFrameSamples - 1)]; }
    bool Silent() const {
        for (float s : buffer)
            if (s != 0.0f) return false;
        return true;
    }

    std::shared_ptr<engine::AudioClip> dc, shot, ramp_;
    AudioOutput out;
    std::vector<float> buffer = std::vector<float>(2 * kFrameSamples);
};

TEST_F(AudioOutputTest, LoopingSourceAtPitchTwoAdvancesTwiceAsFast) {
    auto* slow = Source(ramp_);
    auto* fast = Source(ramp_);
    fast->pitch = 2.0f;
    for (int i = 0; i < 10; ++i) Step();
    double slowPos = out.mixer().PositionOf(out.ClipVoiceOf(slow));
    double fastPos = out.mixer().PositionOf(out.ClipVoiceOf(fast));
    EXPECT_DOUBLE_EQ(slowPos, 10.0 * kFrameSamples);
    EXPECT_DOUBLE_EQ(fastPos, 2.0 * slowPos);
    // Pitch is read every frame, as the engine hum's follows the speed.
    fast->pitch = 0.5f;
    Step();
    EXPECT_DOUBLE_EQ(out.mixer().PositionOf(out.ClipVoiceOf(fast)), fastPos + 0.5 * kFrameSamples);
}

TEST_F(AudioOutputTest, MutedSourceAddsNothingUntilUnmuted) {
    auto* s = Source(dc);
    s->mute = true;
    Step();
    EXPECT_TRUE(Silent());
    s->mute = false;
    Step();
    EXPECT_FLOAT_EQ(Last(), 0.5f);
    s->set_volume(0.5f);
    Step();
    EXPECT_FLOAT_EQ(Last(), 0.25f);
}

TEST_F(AudioOutputTest, OneShotMixesOverTheLoopWithoutRestartingIt) {
    auto* s = Source(dc);
    Step();
    std::uint64_t loopVoice = out.ClipVoiceOf(s);
    s->PlayOneShot(shot, 2.0f);
    Step();
    EXPECT_FLOAT_EQ(buffer[0], 0.5f + 0.5f);
    s->set_volume(0.5f);
    s->PlayOneShot(shot);
    Step();
    EXPECT_FLOAT_EQ(Last(), 0.25f + 0.5f * 0.25f * 3.0f);  // two one-shots over the loop
    EXPECT_EQ(out.ClipVoiceOf(s), loopVoice);
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_TRUE(s->isPlayingClip());
    EXPECT_FLOAT_EQ(Last(), 0.25f);
    EXPECT_EQ(out.mixer().activeVoices(), 1);
}

TEST_F(AudioOutputTest, OneShotRingsToItsEndAfterTheEngineIsDoneWithIt) {
    auto* s = Source(nullptr, false);
    Step();
    s->PlayOneShot(shot);
    int heard = 0;
    for (int i = 0; i < 12; ++i) {
        Step();
        for (int f = 0; f < kFrameSamples; ++f) heard += buffer[2 * std::size_t(f)] != 0.0f;
    }
    EXPECT_EQ(heard, kSampleRate / 10);  // every sample of the clip, none twice
}

TEST_F(AudioOutputTest, StopPlayAgainAndPause) {
    auto* s = Source(ramp_);
    for (int i = 0; i < 5; ++i) Step();
    std::uint64_t first = out.ClipVoiceOf(s);
    s->Play();  // from the top: a new voice from the start of the clip
    Step();
    EXPECT_NE(out.ClipVoiceOf(s), first);
    EXPECT_DOUBLE_EQ(out.mixer().PositionOf(out.ClipVoiceOf(s)), kFrameSamples);

    s->Pause();
    Step();
    double held = out.mixer().PositionOf(out.ClipVoiceOf(s));
    Step();
    EXPECT_TRUE(Silent());
    EXPECT_DOUBLE_EQ(out.mixer().PositionOf(out.ClipVoiceOf(s)), held);
    s->UnPause();
    Step();
    EXPECT_DOUBLE_EQ(out.mixer().PositionOf(out.ClipVoiceOf(s)), held + kFrameSamples);

    s->Stop();
    Step();  // fades out over this buffer
    Step();
    EXPECT_TRUE(Silent());
    EXPECT_EQ(out.mixer().activeVoices(), 0);
}

TEST_F(AudioOutputTest, DestroyedSourceFallsSilent) {
    auto* s = Source(dc);
    Step();
    engine::Object::Destroy(s->gameObject());
    Step();
    Step();
    EXPECT_TRUE(Silent());
}

TEST_F(AudioOutputTest, SnapshotTransitionMovesTheGroupGainOverItsTime) {
    auto mixer = engine::AudioMixer::Create("Game");
    auto music = mixer->CreateGroup("Music");
    auto normal = mixer->CreateSnapshot("Normal");
    auto quiet = mixer->CreateSnapshot("Quiet");
    quiet->SetVolume(*music, -20.0f);
    auto* s = Source(dc);
    s->outputAudioMixerGroup = music;
    Step();
    EXPECT_FLOAT_EQ(Last(), 0.5f);

    quiet->TransitionTo(1.0f);
    std::vector<float> heard;
    for (int i = 0; i < 70; ++i) {
        Step();
        heard.push_back(Last());
        EXPECT_NEAR(Last(), 0.5f * music->gain(), 1e-5f) << "frame " << i;
    }
    EXPECT_NEAR(heard[29], 0.5f * std::pow(10.0f, -0.5f), 0.01f);  // halfway there: -10 dB
    EXPECT_NEAR(heard.back(), 0.05f, 1e-4f);
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_LE(heard[i], heard[i - 1]);
}

TEST_F(AudioOutputTest, NewEngineRunStartsItsSourcesAfresh) {
    Source(ramp_);
    for (int i = 0; i < 5; ++i) Step();
    engine::Runtime::Reset();
    engine::AudioClip::Create("TestRamp", 1.0f);
    auto* s = Source(engine::AudioClip::Find("TestRamp"));
    Step();
    // Whatever the old run left behind fades; the new source starts from the top of its clip.
    EXPECT_DOUBLE_EQ(out.mixer().PositionOf(out.ClipVoiceOf(s)), kFrameSamples);
}

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(AudioOutputDevice, FallsBackToTheDummyDriverWithOneLogLine) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    {
        EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
        AudioOutput out;
        ASSERT_TRUE(out.Open());
        EXPECT_TRUE(out.isOpen());
        EXPECT_TRUE(out.usingDummy());
        EXPECT_EQ(out.driver(), "dummy");
        out.Update();  // the device plays while the game goes on
        out.Close();
        EXPECT_FALSE(out.isOpen());
        EXPECT_TRUE(out.Open());  // and it opens again after a close
    }
    engine::Log::SetSink({});
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_NE(lines.front().find("dummy"), std::string::npos);
}

/// What the process writes to its standard error while `body` runs (the libraries' own lines included).
template <typename Body>
std::string StandardErrorOf(Body body) {
    const auto path =
        std::filesystem::temp_directory_path() / ("sound-stderr-" + std::to_string(::getpid()) + ".txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* file = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(file), 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(file);
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return text;
}

TEST(AudioOutputDevice, WithoutASoundCardOnlyTheGameSaysSo) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    bool opened = false;
    const std::string err = StandardErrorOf([&] {
        EnvVar driver("SDL_AUDIODRIVER", "alsa");
        AudioOutput out;
        opened = out.Open();
    });
    engine::Log::SetSink({});
    EXPECT_TRUE(opened);
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    // With a card nothing is said at all; without one, the game's own line.
    EXPECT_LE(lines.size(), 1u);
}

TEST(AudioOutputDevice, OpensTheDriverAskedForWithoutFallingBack) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    AudioOutput out;
    ASSERT_TRUE(out.Open());
    EXPECT_FALSE(out.usingDummy());
    EXPECT_EQ(out.driver(), "dummy");
}

// The device path end to end: SDL's disk driver writes what the callback mixed to a file.
TEST_F(AudioOutputTest, DeviceCallbackPlaysTheMix) {
    auto path =
        std::filesystem::temp_directory_path() / ("sound-test-" + std::to_string(::getpid()) + ".raw");
    EnvVar driver("SDL_AUDIODRIVER", "disk");
    EnvVar file("SDL_DISKAUDIOFILE", path.c_str());
    Source(dc);
    Frames(1, kDt);
    out.Update();
    ASSERT_TRUE(out.Open());
    ASSERT_EQ(out.driver(), "disk");
    bool heard = false;
    for (int tries = 0; tries < 500 && !heard; ++tries) {  // the driver writes in real time
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames(1, kDt);  // the game goes on handing over while the device mixes
        out.Update();
        std::ifstream in(path, std::ios::binary);
        float sample = 0.0f;
        while (!heard && in.read(reinterpret_cast<char*>(&sample), sizeof sample)) heard = sample == 0.5f;
    }
    out.Close();
    std::filesystem::remove(path);
    EXPECT_TRUE(heard);
}

}  // namespace
