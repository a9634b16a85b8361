#include "app/window/audio/ClipBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace sound;

struct Expected {
    std::string_view name;
    float seconds;
    bool loops;
};

constexpr Expected kClips[] = {
    {clips::kEngineHum, 1.0f, true},   {clips::kSkidHiss, 1.0f, true},
    {clips::kZombieHit1, 0.3f, false}, {clips::kZombieHit2, 0.3f, false},
    {clips::kZombieHit3, 0.3f, false}, {clips::kButtonClick, 0.04f, false},
    {clips::kWinMusic, 1.8f, false},   {clips::kFailMusic, 1.8f, false},
    {clips::kLevelMusic, 8.0f, true},  {clips::kUpgradeMusic, 10.0f, true},
    {clips::kAmbiance, 6.0f, true},    {clips::kNotEnoughCoin, 0.35f, false},
    {clips::kUpgrade, 0.5f, false},    {clips::kVendrel, 0.4f, false},
};

float Rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (float s : v) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / double(v.size())));
}

TEST(ClipBank, SynthesizedClipsHaveTheirLengthLoopingAndSound) {
    ClipBank::Instance().SynthesizeGameClips();
    for (const Expected& e : kClips) {
        SCOPED_TRACE(std::string(e.name));
        const Pcm* pcm = ClipBank::Instance().Find(e.name);
        ASSERT_NE(pcm, nullptr);
        EXPECT_NEAR(pcm->seconds(), e.seconds, 1.0f / kSampleRate);
        EXPECT_EQ(pcm->loops, e.loops);
        const auto& s = pcm->samples;
        EXPECT_GT(Rms(s), 0.02f);
        float peak = 0.0f, steepest = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            if (i) steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_LE(peak, 1.0f);
        if (e.loops) {
            // Played round, the join must be no steeper than the clip's own steps: no click per loop.
            EXPECT_LE(std::fabs(s.front() - s.back()), steepest);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.05f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
        }
    }
}

TEST(ClipBank, AddReplacesByNameAndKeepsOldSamplesAlive) {
    ClipBank& bank = ClipBank::Instance();
    const Pcm* first = bank.Add("BankTestClip", Pcm{std::vector<float>(10, 0.5f), false});
    const Pcm* second = bank.Add("BankTestClip", Pcm{std::vector<float>(20, 0.25f), true});
    EXPECT_EQ(bank.Find("BankTestClip"), second);
    EXPECT_EQ(first->samples.size(), 10u);  // a voice still playing the old samples reads valid memory
    EXPECT_EQ(bank.Find("NoSuchClip"), nullptr);
}

class RegisteredClips : public testing_support::EngineTest {};

TEST_F(RegisteredClips, EveryClipIsAnEngineClipOfItsSampleLength) {
    RegisterSynthesizedClips();
    for (const Expected& e : kClips) {
        auto clip = engine::AudioClip::Find(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_FLOAT_EQ(clip->length, ClipBank::Instance().Find(e.name)->seconds()) << e.name;
    }
}

}  // namespace
