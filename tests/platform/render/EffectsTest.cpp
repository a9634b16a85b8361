#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class EffectsTest : public testing_support::EngineTest {
protected:
    ParticleSystem* MakeBurst(const char* name, Transform* parent = nullptr) {
        // Built inactive and configured before activation, as a scene builder does.
        auto* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->main.playOnAwake = false;
        p->main.loop = false;
        p->main.duration = 1.0f;
        p->main.startLifetime = 0.5f;
        go->SetActive(true);
        return p;
    }
};

TEST_F(EffectsTest, OneShotEmitsForItsDurationThenLivesOnForTheParticleLifetime) {
    ParticleSystem* p = MakeBurst("Impact");
    EXPECT_TRUE(p->isStopped());
    p->Play();
    EXPECT_TRUE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    Frames(11, 0.1f);  // 1.1 s: emission has ended, the last particles are still alive
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    Frames(5, 0.1f);  // 1.6 s: all dead
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
}

TEST_F(EffectsTest, LoopingSystemEmitsUntilStopped) {
    ParticleSystem* p = MakeBurst("Smoke");
    p->main.loop = true;
    p->Play();
    Frames(50, 0.1f);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_LT(p->time(), p->main.duration);

    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()) << "stopping lets the live particles finish";
    p->Play();
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(EffectsTest, PlayAndStopReachActiveChildrenOnlyWhenAsked) {
    ParticleSystem* root = MakeBurst("Root");
    ParticleSystem* child = MakeBurst("Child", root->transform());
    ParticleSystem* hidden = MakeBurst("Hidden", root->transform());
    hidden->gameObject()->SetActive(false);

    root->Play(false);
    EXPECT_TRUE(root->isEmitting());
    EXPECT_FALSE(child->isEmitting());

    root->Play();
    EXPECT_TRUE(child->isEmitting());
    EXPECT_FALSE(hidden->isEmitting());
    EXPECT_EQ(root->playCount(), 1) << "playing a playing system does not restart it";

    root->Stop();
    EXPECT_FALSE(root->isEmitting());
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(EffectsTest, FreezesAtTimeScaleZeroAndPlaysOnActivation) {
    ParticleSystem* p = MakeBurst("Blood");
    p->main.playOnAwake = true;
    p->Play();
    Time::set_timeScale(0.0f);
    Frames(100, 0.1f);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_FLOAT_EQ(p->time(), 0.0f);
    Time::set_timeScale(1.0f);

    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->isPlaying()) << "deactivation kills the particles";
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->isEmitting()) << "play on awake restarts it";
    EXPECT_EQ(p->playCount(), 2);
}

TEST_F(EffectsTest, PauseHoldsAndPlayResumes) {
    ParticleSystem* p = MakeBurst("P");
    p->Play();
    Frames(3, 0.1f);
    p->Pause();
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(p->isPlaying());
    float t = p->time();
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(p->time(), t);
    p->Play();
    EXPECT_TRUE(p->isEmitting());
    EXPECT_EQ(p->playCount(), 1);
}

TEST_F(EffectsTest, ClonedTemplateKeepsSettingsButNotState) {
    ParticleSystem* p = MakeBurst("Template");
    p->main.duration = 0.75f;
    p->Play();
    auto* copy = GameObject::Instantiate(p->gameObject())->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(copy->main.duration, 0.75f);
    EXPECT_FALSE(copy->isEmitting());
}

TEST_F(EffectsTest, TrailDropsPointsWhileEmittingAndAgesThemOut) {
    auto* go = GameObject::Create("Skid");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 10.0f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 5; ++i) {
        go->transform()->set_position({0, 0, static_cast<float>(i)});
        Frames(1, 0.1f);
    }
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_EQ(trail->GetPosition(4), (Vector3{0, 0, 4}));

    Frames(1, 0.1f);  // standing still: no new point
    EXPECT_EQ(trail->positionCount(), 5);

    trail->emitting = false;
    trail->time = 0.35f;  // the oldest points are now 0.5 s old
    go->transform()->set_position({0, 0, 9});
    Frames(1, 0.1f);
    EXPECT_EQ(trail->positionCount(), 2);
    Frames(5, 0.1f);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    Frames(2, 0.1f);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);

    trail->set_enabled(false);
    go->transform()->set_position({0, 0, 20});
    Frames(2, 0.1f);
    EXPECT_EQ(trail->positionCount(), 0) << "a disabled trail drops nothing";
}

TEST_F(EffectsTest, TrailBoundsCoverItsPointsAndWidth) {
    auto* go = GameObject::Create("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->startWidth = 2.0f;
    Frames(1);
    go->transform()->set_position({0, 0, 10});
    Frames(1);
    Bounds b = trail->bounds();
    EXPECT_NEAR(b.min().z, -1, 1e-4f);
    EXPECT_NEAR(b.max().z, 11, 1e-4f);
}

}  // namespace
