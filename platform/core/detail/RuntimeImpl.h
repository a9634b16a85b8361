#pragma once
// The runtime's own state and steps, shared by its files (Runtime*.cpp) and by nobody else.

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

}  // namespace engine
