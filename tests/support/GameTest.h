#pragma once
// The game on a fresh engine: in-memory stores (every stat and upgrade at level 0), fresh level
// counters, and the game's scenes registered. For test programs that link the game's content.

#include "content/Scenes.h"
#include "economy/LevelStats.h"
#include "platform/core/Scene.h"
#include "tests/support/StoreTest.h"

namespace testing_support {

class GameTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LevelStats::Reset();
        content::RegisterScenes();
    }

    /// The persistent objects and the pool, then level 1 loaded, without the loading scene; then
    /// `framesAfter` more frames. False if the start never finished or level 1 is not the active scene.
    bool StartLevelOne(int framesAfter) {
        engine::Task<> start = content::StartWithoutLoadingScene();
        for (int i = 0; i < kMaxStartFrames && !start.IsCompleted(); ++i) Frames(1);
        if (!start.IsCompleted()) return false;
        start.Result();
        Frames(framesAfter);
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->buildIndex() == content::kLevelOneBuildIndex;
    }

    static constexpr int kMaxStartFrames = 1500;
};

}  // namespace testing_support
