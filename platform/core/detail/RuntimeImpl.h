#pragma once
// The runtime's own state and steps, shared by its files (Runtime*.cpp), and the operations that objects,
// components, transforms and time call on it (through RuntimeAccess). Nobody outside platform/core.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/Scheduled.h"

namespace engine {

struct Runtime::Impl {
    explicit Impl(Runtime& owner) : rt(owner) {}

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
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    enum ListKind { kUpdate, kFixed, kLate };

    // Objects and components (RuntimeLifecycle.cpp, RuntimeDestruction.cpp, RuntimeScenes.cpp)
    void OnComponentAttached(Component* c);
    void ActivateTree(GameObject* root);
    void DeactivateTree(GameObject* root);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void QueueDestroy(Object* obj, float delay);
    void MoveToPersistent(GameObject* root);
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    /// The scene new root objects go to (the scene being built, else the active one).
    Scene* sceneForNewObjects() { return building ? building : active; }
    // Scheduled calls and routines (RuntimeScheduled.cpp)
    void Schedule(std::shared_ptr<detail::Scheduled> entry);
    void ScheduleRoutine(const std::shared_ptr<detail::RoutineState>& state, double due, int minFrame);
    /// Runs every FixedUpdate and PhysicsStep hook once, as a physics step of the frame loop does.
    void RunPhysicsStep();

    // The frame (RuntimeFrame.cpp)
    void RunHooks(Stage s);
    void FlushStarts();
    void RunList(std::vector<Component*>& list, ListKind which);
    void CompactLists();
    // Scheduled calls and routines (RuntimeScheduled.cpp)
    void RunTimers();
    void RunTimer(TimerEntry& e);
    void PushTimer(TimerEntry e);
    // Destruction (RuntimeDestruction.cpp)
    void RunDestruction();
    void DestroyNow(Object* obj);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c, bool detach);
    void TearDown();
    // Scenes (RuntimeScenes.cpp)
    void LoadingStage();
    void ReplaceScenes(int buildIndex);
    void BuildScene(Scene& scene);

    Runtime& rt;
    /// While > 0, new objects wait for activation (scene build, instantiation).
    int deferActivation = 0;
    Stage stage = Stage::Count;
    bool inUpdate = false;
    bool inTimers = false;
    bool quitting = false;
    bool tornDown = false;  // after a quit, at the end of that frame
    std::uint64_t ids = 0;
    std::uint64_t timerSeq = 0;

    std::vector<Hook> hooks[static_cast<int>(Stage::Count)];

    std::vector<Component*> updateList, fixedList, lateList;
    bool needsCompaction = false;
    std::vector<Ref<Component>> pendingStart, startBatch;
    // Timed entries in a min-heap on (due, seq); one-frame waits in a plain queue, since their due time
    // ("any time") sorts them before every timed entry anyway.
    std::vector<TimerEntry> timers, timersLater;
    std::vector<TimerEntry> nextFrame, nextFrameRun;
    std::vector<Ref<Object>> destroyQueue, destroyBatch;  // references: a queued object may die first
    std::vector<DelayedDestroy> delayedDestroy;

    std::unordered_map<int, SceneEntry> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    int sceneLoads = 0;
    Scene* persistent = nullptr;
    Scene* building = nullptr;
    int pendingDirectLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    std::vector<std::unique_ptr<GameObject>> objects;
};

namespace detail {

/// The engine's own way in: what objects, components and time reach of a runtime beyond its public face.
struct RuntimeAccess {
    static Runtime::Impl& Of(Runtime& rt) { return *rt.impl_; }
    static Runtime::Clock& clock(Runtime& rt) { return rt.clock_; }
};

}  // namespace detail

}  // namespace engine
