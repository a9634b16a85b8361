#pragma once
// The engine instance: the frame loop and its stages, update lists, scenes, time, and the per-run
// subsystems (physics, navigation, ...) that modules plug in through stage hooks.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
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

/// Orders of the engine's own hooks within their stage, stated once; lower runs first, and hooks of one
/// order run in the order they were added (the default, 0, comes after these).
namespace HookOrder {
inline constexpr int kNavigation = -200;  // PostUpdate: the crowd moves the agents...
inline constexpr int kAnimation = -100;   // ...then the animators pose them where they now stand
}  // namespace HookOrder

/// A per-run module created on first use and destroyed with the runtime (after every object).
class Subsystem {
public:
    virtual ~Subsystem() = default;
};

namespace detail {
struct RoutineState;
struct Scheduled;
}  // namespace detail

class Runtime {
public:
    Runtime();
    ~Runtime();

    /// The current engine instance (created on first use).
    static Runtime& Current();
    /// Tears the current instance down (quit notification not sent) and starts a fresh one.
    static void Reset();
    /// Tears the current instance down and frees it (the program's last word; Current() would make a new one).
    static void Shutdown();

    /// Runs one frame; realDelta is the real time since the previous frame in seconds.
    void Frame(float realDelta);

    using HookId = std::uint64_t;
    HookId AddHook(Stage stage, std::function<void()> fn, int order = 0);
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
    Clock clock;
    /// Stage currently running (Count between frames).
    Stage currentStage() const { return stage_; }
    bool inUpdatePass() const { return inUpdate_; }

    // ---- scenes ----
    Scene* activeScene() const { return active_; }
    /// Scenes made active by loads so far; a new value means a new scene, even one of the same index.
    int sceneLoads() const { return sceneLoads_; }
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;
    /// The scene new root objects go to (the scene being built, else the active one).
    Scene* sceneForNewObjects();
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(builders_.size()); }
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

    // ---- objects (used by GameObject/Component) ----
    void OnComponentAttached(Component* c);
    void ActivateTree(GameObject* root);
    void DeactivateTree(GameObject* root);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void QueueDestroy(Object* obj, float delay);
    void MoveToPersistent(GameObject* root);
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    /// While > 0, new objects wait for activation (scene build, instantiation).
    int deferActivation = 0;

    // ---- scheduled calls and routines ----
    void Schedule(std::shared_ptr<detail::Scheduled> entry);
    void ScheduleRoutine(const std::shared_ptr<detail::RoutineState>& state, double due, int minFrame);

    void Quit();
    bool quitting() const { return quitting_; }
    std::uint64_t NextId() { return ++ids_; }

    /// Runs every FixedUpdate and PhysicsStep hook once, as a physics step of the frame loop does.
    void RunPhysicsStep();

private:
    struct Hook {
        HookId id;
        int order;
        std::shared_ptr<std::function<void()>> fn;  // shared: a running hook may remove itself
        bool removed = false;
    };
    struct TimerEntry {
        double due;
        std::uint64_t seq;
        int minFrame;
        std::shared_ptr<detail::Scheduled> call;
        std::shared_ptr<detail::RoutineState> routine;
        bool operator>(const TimerEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct DelayedDestroy {
        double due;
        Ref<Object> target;
    };

    void RunHooks(Stage s);
    void FlushStarts();
    void RunList(std::vector<Component*>& list, int which);
    void CompactLists();
    void RunTimers();
    void RunTimer(TimerEntry& e);
    void PushTimer(TimerEntry e);
    void RunDestruction();
    void DestroyNow(Object* obj);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c, bool detach);
    void LoadingStage();
    void ReplaceScenes(int buildIndex);
    void BuildScene(Scene& scene);
    void TearDown();

    Stage stage_ = Stage::Count;
    bool inUpdate_ = false;
    bool inTimers_ = false;
    bool quitting_ = false;
    bool tornDown_ = false;  // after a quit, at the end of that frame
    std::uint64_t ids_ = 0;
    std::uint64_t timerSeq_ = 0;

    std::vector<Hook> hooks_[static_cast<int>(Stage::Count)];
    std::unordered_map<std::type_index, Subsystem*> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> subsystemOrder_;

    std::vector<Component*> updateList_, fixedList_, lateList_;
    bool needsCompaction_ = false;
    std::vector<Ref<Component>> pendingStart_, startBatch_;
    // Timed entries in a min-heap on (due, seq); one-frame waits in a plain queue, since their due time
    // ("any time") sorts them before every timed entry anyway.
    std::vector<TimerEntry> timers_, timersLater_;
    std::vector<TimerEntry> nextFrame_, nextFrameRun_;
    std::vector<Ref<Object>> destroyQueue_, destroyBatch_;  // references: a queued object may die first
    std::vector<DelayedDestroy> delayedDestroy_;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::unordered_map<int, SceneEntry> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    int sceneLoads_ = 0;
    Scene* persistent_ = nullptr;
    Scene* building_ = nullptr;
    int pendingDirectLoad_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

template <class T>
T* FindObjectOfType() {
    return Runtime::Current().FindObjectOfType<T>();
}

}  // namespace engine
