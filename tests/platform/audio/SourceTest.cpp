#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class SourceTest : public testing_support::EngineTest {
protected:
    AudioSource* MakeSource() {
        auto* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
};

TEST_F(SourceTest, ClipsAreFoundByName) {
    auto music = AudioClip::Create("LevelMusic", 30.0f);
    EXPECT_EQ(AudioClip::Find("LevelMusic"), music);
    EXPECT_EQ(AudioClip::Find("Missing"), nullptr);
    EXPECT_FLOAT_EQ(music->length, 30.0f);
}

TEST_F(SourceTest, EnabledListsTheSourcesAnOutputMirrors) {
    EXPECT_TRUE(AudioSource::Enabled().empty()) << "a fresh run has none";
    AudioSource* a = MakeSource();
    AudioSource* b = MakeSource();
    AudioSource* hidden = MakeSource();
    hidden->gameObject()->SetActive(false);
    auto listed = [] {
        const auto& all = AudioSource::Enabled();
        return std::vector<AudioSource*>(all.begin(), all.end());
    };
    EXPECT_THAT(listed(), testing::UnorderedElementsAre(a, b));

    a->set_enabled(false);
    EXPECT_THAT(listed(), testing::ElementsAre(b));
    Object::Destroy(b->gameObject());
    Frames(1);
    EXPECT_TRUE(listed().empty());
    hidden->gameObject()->SetActive(true);
    EXPECT_THAT(listed(), testing::ElementsAre(hidden));
}

TEST_F(SourceTest, PlayedClipEndsUnlessLooping) {
    AudioSource* s = MakeSource();
    s->clip = AudioClip::Create("Click", 0.5f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(40, 1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    Frames(120, 1.0f / 60.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.5f);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->loop) << "Stop leaves the looping flag alone";
    EXPECT_EQ(s->clip->name, "Click") << "and the clip assigned";
}

TEST_F(SourceTest, OneShotLeavesTheAssignedClipAndLoopingAlone) {
    AudioSource* s = MakeSource();
    auto loopClip = AudioClip::Create("Ambience", 10.0f);
    auto hit = AudioClip::Create("Hit", 0.25f);
    s->clip = loopClip;
    s->loop = true;
    s->Play();
    s->PlayOneShot(hit);
    s->PlayOneShot(hit, 0.5f);
    EXPECT_EQ(s->clip, loopClip);
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlayingClip());
    ASSERT_EQ(s->oneShots().size(), 2u) << "one-shots mix over each other";
    EXPECT_EQ(s->lastOneShot(), hit);

    Frames(30, 1.0f / 60.0f);
    EXPECT_TRUE(s->oneShots().empty());
    EXPECT_TRUE(s->isPlayingClip());
    EXPECT_EQ(s->lastOneShot(), hit);
}

TEST_F(SourceTest, IsPlayingCountsOneShotsAndStopEndsThemToo) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(AudioClip::Create("Win", 3.0f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->isPlayingClip());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PlaybackRunsOnRealTimeAndPitch) {
    AudioSource* s = MakeSource();
    s->clip = AudioClip::Create("Win", 1.0f);
    s->pitch = 2.0f;
    Time::set_timeScale(0.0f);  // pause does not stop sound
    s->Play();
    Frames(20, 1.0f / 60.0f);
    EXPECT_NEAR(s->time(), 20.0f / 60.0f * 2.0f, 1e-3f);
    Frames(11, 1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, DisabledSourceCannotPlayAndDeactivationStopsIt) {
    AudioSource* s = MakeSource();
    s->clip = AudioClip::Create("Music", 10.0f);
    s->set_enabled(false);
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    s->set_enabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PlayOnAwakePlaysWhenActivated) {
    auto* go = GameObject::Create("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("Engine", 2.0f);
    s->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceTest, EffectiveVolumeFollowsMuteVolumeAndMixerGroup) {
    auto mixer = AudioMixer::Create("Main");
    auto group = mixer->CreateGroup("Sfx");
    auto normal = mixer->CreateSnapshot("Normal");
    auto silent = mixer->CreateSnapshot("Silent");
    silent->SetVolume(*group, kSilentDecibels);

    AudioSource* s = MakeSource();
    s->outputAudioMixerGroup = group;
    s->set_volume(1.5f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->set_volume(0.5f);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.5f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
    s->mute = false;
    silent->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
}

TEST_F(SourceTest, PauseHoldsPlaybackUntilUnpaused) {
    AudioSource* s = MakeSource();
    s->clip = AudioClip::Create("Music", 1.0f);
    s->Play();
    Frames(10, 1.0f / 60.0f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    float t = s->time();
    Frames(10, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(s->time(), t);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceTest, ClonedSourceKeepsSettingsNotPlayback) {
    AudioSource* s = MakeSource();
    s->clip = AudioClip::Create("Engine", 2.0f);
    s->loop = true;
    s->pitch = 1.3f;
    s->Play();
    auto* copy = GameObject::Instantiate(s->gameObject())->GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip, s->clip);
    EXPECT_TRUE(copy->loop);
    EXPECT_FLOAT_EQ(copy->pitch, 1.3f);
    EXPECT_FALSE(copy->isPlaying());
}

}  // namespace
