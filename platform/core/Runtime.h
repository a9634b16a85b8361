#pragma once
// The engine instance: the frame loop and its stages, update lists, scenes, time, and the per-run
// subsystems (physics, navigation, ...) that modules plug in through stage hooks.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace engine {

class Routine;

/// Points of the frame where modules hook in, in frame order.
enum class Stage {
    Loading,          // after the scene-loading stage
    PhysicsStep,      // once per physics step, after every FixedUpdate (the simulation runs here)
    MainThreadQueue,  // work posted from other threads
    TaskRunner,       // async-task continuations, at the front of the update stage
    MotionRunner,     // allocation-free motions, right after the task runner
    PostUpdate,       // after Update and routine resumptions: navigation agents, animators
    PostLateUpdate,   // after LateUpdate
    Render,           // after deferred destruction: visibility, drawing
    Count
};

/// Every order a hook takes within its stage, stated once: lower runs first, and hooks of one order run in
/// the order they were added. A hook names its place from here, never a bare number.
namespace HookOrder {
/// Ahead of the stage's other hooks.
inline constexpr int kFirst = std::numeric_limits<int>::min();
inline constexpr int kNavigation = -200;  // PostUpdate: the crowd moves the agents...
inline constexpr int kAnimation = -100;   // ...then the animators pose them where they now stand
/// The engine's hook of each other stage: the physics simulation, the main-thread queue, the task runner,
/// the motions, the audio tick and the notification check, the drawing (AddHook's default).
inline constexpr int kEngine = 0;
/// Right behind the engine's hook, reading what it just did (a body placed after the simulation).
inline constexpr int kAfterEngine = 1;
/// Behind the stage's other hooks.
inline constexpr int kLast = std::numeric_limits<int>::max();
}  // namespace HookOrder

namespace detail {
struct RuntimeAccess;
}  // namespace detail

class Runtime {
public:
    Runtime();
    ~Runtime();

    /// The current engine instance (created on first use).
    static Runtime& Current();
    /// Tears the current instance down (quit notification not sent) and starts a fresh one.
    static void Reset();
    /// Tears the current instance down and frees it (the program's last word; Current() would make a new
    /// one).
    static void Shutdown();

    /// Runs one frame; realDelta is the real time since the previous frame in seconds.
    void Frame(float realDelta);

    using HookId = std::uint64_t;
    HookId AddHook(Stage stage, std::function<void()> fn, int order = HookOrder::kEngine);
    void RemoveHook(HookId id);

    template <class S>
    S& Get() {
        auto it = subsystems_.find(std::type_index(typeid(S)));
        if (it != subsystems_.end()) return static_cast<S&>(*it->second);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        subsystems_.emplace(std::type_index(typeid(S)), owned.get());
        subsystemOrder_.push_back(std::move(owned));
        return ref;
    }
    template <class S>
    S* Find() {
        auto it = subsystems_.find(std::type_index(typeid(S)));
        return it == subsystems_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // ---- time ----
    struct Clock {
        double time = 0, fixedTime = 0, unscaledTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 0.33333334f;
        int frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = -1;
    };
    /// The frame's times; the frame loop and Time's setters write them.
    const Clock& clock() const { return clock_; }
    /// Stage currently running (Count between frames).
    Stage currentStage() const;
    bool inUpdatePass() const;

    // ---- scenes ----
    Scene* activeScene() const;
    /// Scenes made active by loads so far; a new value means a new scene, even one of the same index.
    int sceneLoads() const;
    Scene& persistentScene();
    std::vector<Scene*> loadedScenes() const;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCount() const;
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    void LoadNow(int buildIndex);

    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitActiveComponents([&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                return false;
            }
            return true;
        });
        return found;
    }
    void VisitActiveComponents(const std::function<bool(Component*)>& visit) const;

    void Quit();
    bool quitting() const;

private:
    // State, steps and what objects and components call on it: platform/core/detail/RuntimeImpl.h
    struct Impl;
    friend struct detail::RuntimeAccess;

    Clock clock_;
    std::unordered_map<std::type_index, Subsystem*> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> subsystemOrder_;
    std::unique_ptr<Impl> impl_;
};

template <class T>
T* FindObjectOfType() {
    return Runtime::Current().FindObjectOfType<T>();
}

}  // namespace engine
