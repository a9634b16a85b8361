#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class MixerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mixer = AudioMixer::Create("Main");
        music = mixer->CreateGroup("Music");
        sfx = mixer->CreateGroup("Sfx");
        normal = mixer->CreateSnapshot("Normal");
        muted = mixer->CreateSnapshot("Muted");
        muted->SetVolume(*music, kSilentDecibels);
        muted->SetVolume(*sfx, kSilentDecibels);
        musicMuted = mixer->CreateSnapshot("MusicMuted");
        musicMuted->SetVolume(*music, kSilentDecibels);
    }
    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioMixerGroup> music, sfx;
    std::shared_ptr<AudioMixerSnapshot> normal, muted, musicMuted;
};

TEST_F(MixerTest, FirstSnapshotIsCurrentFromTheStart) {
    EXPECT_EQ(mixer->currentSnapshot(), normal.get());
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_FLOAT_EQ(music->gain(), 1.0f);
    EXPECT_EQ(mixer->FindSnapshot("Muted"), muted);
    EXPECT_EQ(mixer->FindGroup("Sfx"), sfx);
    EXPECT_EQ(mixer->FindSnapshot("Nope"), nullptr);
}

TEST_F(MixerTest, TransitionMovesVolumesOverScaledTimeAndTheTargetIsCurrentAtOnce) {
    muted->TransitionTo(0.2f);
    EXPECT_EQ(mixer->currentSnapshot(), muted.get()) << "current is the target, even mid-way";
    EXPECT_FLOAT_EQ(music->volume(), 0.0f) << "nothing moves inside the frame that asked";
    Frames(6, 1.0f / 60.0f);  // 0.1 s: half way
    EXPECT_NEAR(music->volume(), kSilentDecibels / 2, 0.5f);
    EXPECT_TRUE(mixer->isTransitioning());
    Frames(6, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(music->volume(), kSilentDecibels);
    EXPECT_FLOAT_EQ(sfx->gain(), 0.0f);
    EXPECT_FALSE(mixer->isTransitioning());
}

TEST_F(MixerTest, TransitionFreezesAtTimeScaleZero) {
    Frames(1);
    muted->TransitionTo(1.0f);
    Frames(30, 1.0f / 60.0f);
    float halfWay = music->volume();
    Time::set_timeScale(0.0f);
    Frames(120, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(music->volume(), halfWay);
    EXPECT_TRUE(mixer->isTransitioning());
    Time::set_timeScale(1.0f);
    Frames(31, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(music->volume(), kSilentDecibels);
}

TEST_F(MixerTest, NewTransitionStartsFromWhereTheVolumesAreAndWins) {
    muted->TransitionTo(1.0f);
    Frames(31, 1.0f / 60.0f);  // half way to silence
    float mid = music->volume();
    normal->TransitionTo(0.5f);
    EXPECT_EQ(mixer->currentSnapshot(), normal.get());
    Frames(1, 1.0f / 60.0f);
    EXPECT_GT(music->volume(), mid) << "heads back up from the middle";
    Frames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_FLOAT_EQ(sfx->volume(), 0.0f);
}

TEST_F(MixerTest, SequenceOfTransitionsEndsInTheLastTarget) {
    // Whoever asks last decides: music muted, then sound muted, then unmuted.
    struct Step {
        AudioMixerSnapshot* to;
        float musicDb, sfxDb;
    };
    const Step steps[] = {
        {musicMuted.get(), kSilentDecibels, 0.0f},
        {muted.get(), kSilentDecibels, kSilentDecibels},
        {normal.get(), 0.0f, 0.0f},
    };
    for (const Step& s : steps) {
        s.to->TransitionTo(0.2f);
        Frames(20);
        EXPECT_EQ(mixer->currentSnapshot(), s.to);
        EXPECT_FLOAT_EQ(music->volume(), s.musicDb) << s.to->name();
        EXPECT_FLOAT_EQ(sfx->volume(), s.sfxDb) << s.to->name();
    }
}

TEST_F(MixerTest, ZeroSecondTransitionAppliesAtOnceAndGainChainsThroughParents) {
    auto ambience = mixer->CreateGroup("Ambience", sfx.get());
    auto half = mixer->CreateSnapshot("Half");
    half->SetVolume(*sfx, -6.0206f);
    half->SetVolume(*ambience, -6.0206f);
    half->TransitionTo(0.0f);
    EXPECT_NEAR(sfx->gain(), 0.5f, 1e-4f);
    EXPECT_NEAR(ambience->gain(), 0.25f, 1e-4f);
}

TEST_F(MixerTest, SnapshotOutlivingItsMixerSaysSoOnceAndDoesNothing) {
    auto orphan = normal;
    mixer.reset();
    music.reset();
    sfx.reset();
    normal.reset();
    muted.reset();
    musicMuted.reset();
    EXPECT_EQ(orphan->audioMixer(), nullptr);
    testing_support::LogCapture log;
    orphan->TransitionTo(0.5f);
    Frames(2);  // no transition runs on a mixer that is gone
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Audio mixer snapshot 'Normal' has no mixer"});
}

}  // namespace
