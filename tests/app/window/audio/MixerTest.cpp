#include "app/window/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sound;

constexpr int kBlock = 480;

Pcm Constant(float value, std::size_t n, bool loops) {
    return Pcm{std::vector<float>(n, value), loops};
}

Pcm Ramp(std::size_t n) {
    Pcm p{std::vector<float>(n), true};
    for (std::size_t i = 0; i < n; ++i) p.samples[i] = static_cast<float>(i) / static_cast<float>(n);
    return p;
}

struct MixerTest : ::testing::Test {
    Mixer mixer;
    std::vector<float> out = std::vector<float>(2 * kBlock);
    void Publish(std::initializer_list<VoiceCmd> cmds) {
        mixer.Publish(cmds.begin(), static_cast<int>(cmds.size()));
    }
    void Mix() { mixer.Mix(out.data(), kBlock); }
};

TEST_F(MixerTest, PitchScalesHowFastTheClipIsRead) {
    const Pcm ramp = Ramp(48000);
    for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(pitch);
        Mixer m;
        VoiceCmd cmd{1, &ramp, 1.0f, pitch, 0.0f, true, false};
        m.Publish(&cmd, 1);
        m.Mix(out.data(), kBlock);
        EXPECT_DOUBLE_EQ(m.PositionOf(1), pitch * kBlock);
        float slope = (out[2 * (kBlock - 1)] - out[0]) / (kBlock - 1);
        EXPECT_NEAR(slope, pitch / 48000.0f, 1e-7f);
        EXPECT_EQ(out[2 * 7], out[2 * 7 + 1]);  // mono clips sound on both channels alike
    }
}

TEST_F(MixerTest, LoopWrapsAndOneShotEndsOnceEvenWhileStillListed) {
    const Pcm loop = Constant(0.25f, 100, true), shot = Constant(0.5f, 300, false);
    Publish({{1, &loop, 1.0f, 1.0f, 0.0f, true, false}, {2, &shot, 1.0f, 1.0f, 0.0f, false, false}});
    Mix();
    EXPECT_DOUBLE_EQ(mixer.PositionOf(1), double(kBlock % 100));
    EXPECT_FLOAT_EQ(out[2 * 299], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 300], 0.25f);
    // The main thread may list a one-shot for a while after it ran out here: it must not start over.
    Publish({{1, &loop, 1.0f, 1.0f, 0.0f, true, false}, {2, &shot, 1.0f, 1.0f, 0.0f, false, false}});
    Mix();
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(MixerTest, GainChangesRampAcrossOneBuffer) {
    const Pcm dc = Constant(1.0f, 1000, true);
    Publish({{1, &dc, 1.0f, 1.0f, 0.0f, true, false}});
    Mix();
    EXPECT_FLOAT_EQ(out[2 * (kBlock - 1)], 1.0f);
    Publish({{1, &dc, 0.5f, 1.0f, 0.0f, true, false}});
    Mix();
    EXPECT_GT(out[0], 0.99f);
    EXPECT_NEAR(out[kBlock], 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(out[2 * (kBlock - 1)], 0.5f);
}

TEST_F(MixerTest, VoiceDroppedFromTheListFadesOutThenFreesItsSlot) {
    const Pcm dc = Constant(1.0f, 1000, true);
    Publish({{1, &dc, 1.0f, 1.0f, 0.0f, true, false}});
    Mix();
    Publish({});
    Mix();
    EXPECT_GT(out[0], 0.99f);
    EXPECT_NEAR(out[2 * (kBlock - 1)], 0.0f, 1e-6f);
    EXPECT_EQ(mixer.activeVoices(), 0);
    Mix();
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(MixerTest, PausedVoiceHoldsItsPlaceSilently) {
    const Pcm ramp = Ramp(48000);
    Publish({{1, &ramp, 1.0f, 1.0f, 0.0f, true, false}});
    Mix();
    Publish({{1, &ramp, 1.0f, 1.0f, 0.0f, true, true}});
    Mix();
    EXPECT_EQ(out[2 * 10], 0.0f);
    EXPECT_DOUBLE_EQ(mixer.PositionOf(1), kBlock);
    Publish({{1, &ramp, 1.0f, 1.0f, 0.0f, true, false}});
    Mix();
    EXPECT_DOUBLE_EQ(mixer.PositionOf(1), 2 * kBlock);
}

TEST_F(MixerTest, NewVoiceStartsWhereItIsToldAndLoudMixesAreClamped) {
    const Pcm ramp = Ramp(48000), dc = Constant(0.8f, 1000, true);
    Publish({{7, &ramp, 1.0f, 1.0f, 0.5f, true, false}});
    Mix();
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    Publish({{8, &dc, 1.0f, 1.0f, 0.0f, true, false}, {9, &dc, 1.0f, 1.0f, 0.0f, true, false}});
    Mix();  // 7 fades out while 8 and 9 sum past full scale
    EXPECT_EQ(out[2 * (kBlock - 1)], 1.0f);
}

}  // namespace
