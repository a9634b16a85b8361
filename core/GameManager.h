#pragma once
// Every scene change after start-up: reload after a failure, the garage, the next level after a success
// and back from the garage. Before each it empties the hub; most also stop every motion and return the
// zombies. The next level and the way back from the garage are preloaded with their activation held.

#include <memory>

#include "core/Singleton.h"
#include "platform/core/Scene.h"
#include "platform/tasks/Task.h"

namespace Managers {

class GameManager final : public Singleton<GameManager> {
public:
    static constexpr int kLoadingSceneIndex = 0;
    static constexpr int kGarageSceneIndex = 3;

    /// Loads the active level again from scratch.
    void ReloadLevel();
    /// Opens the garage; `index` is the level to come back to.
    void OpenUpgradeScene(int index);
    /// Picks the level after the active one and starts preloading it.
    void InitNextScene();
    /// Preloads `_lastGameScene` with its activation held; sets the ready flag at progress 0.9. Ends when
    /// the load is done.
    engine::Task<> PrepareGameScene();
    /// Waits for the ready flag, stops motions, returns zombies, empties the hub and lets the level in.
    engine::Task<> OpenNextLevel();
    /// From the garage: waits for the ready flag, empties the hub and lets the level in.
    engine::Task<> LoadGameScene();

    int sceneCount() const { return _sceneCount; }
    bool hasGameSceneLoaded() const { return _hasGameSceneLoaded; }
    int lastGameScene() const { return _lastGameScene; }

protected:
    void Start() override;

private:
    engine::Task<> WaitForPreload();
    /// Lets the held preload activate and clears the ready flag.
    void ReleasePreload();

    int _sceneCount = 0;
    bool _hasGameSceneLoaded = false;
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;
    int _lastGameScene = 0;
};

}  // namespace Managers
