#pragma once
// Scenes by build index, direct and background loads with held activation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Scene {
public:
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    /// The persistent scene that holds objects marked to survive loads.
    bool isPersistent() const { return buildIndex_ == kPersistentIndex; }

    static constexpr int kPersistentIndex = -1;

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);

    int buildIndex_ = 0;
    std::string name_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

/// Handle of a background load. Progress stops at 0.9 while activation is held; done after activation.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    /// True when a direct load discarded this load before it finished; it never becomes done then.
    bool discarded() const { return discarded_; }

private:
    friend class SceneManager;
    friend class Runtime;
    int buildIndex_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool discarded_ = false;
    int framesLoading_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    /// Registers a scene builder under a build index (replacing any earlier one).
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    static Scene* GetActiveScene();
    /// Counts the loads that replaced the active scene; it changes with every new scene, a reload included.
    static int sceneLoadCount();
    /// Replaces the loaded scenes (survivors stay) in the loading stage of the next frame.
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads at once, outside the frame loop (start-up and tests).
    static void LoadSceneImmediate(int buildIndex);
};

}  // namespace engine
