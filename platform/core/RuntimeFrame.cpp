// The frame: its stages in order, the stage hooks, the update lists and the starts before first updates.
#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Hooks

Runtime::HookId Runtime::AddHook(Stage stage, std::function<void()> fn, int order) {
    auto& list = impl_->hooks[static_cast<int>(stage)];
    HookId id = ++impl_->ids;
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Impl::Hook& h) { return o < h.order; });
    list.insert(it, Impl::Hook{id, order, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Runtime::RemoveHook(HookId id) {
    for (auto& list : impl_->hooks)
        for (auto& h : list)
            if (h.id == id) h.removed = true;
}

void Runtime::Impl::RunHooks(Stage s) {
    Stage prev = stage;
    stage = s;
    auto& list = hooks[static_cast<int>(s)];
    bool anyRemoved = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].removed) {
            anyRemoved = true;
            continue;
        }
        auto fn = list[i].fn;  // no allocation; keeps the callable alive if the hook removes itself
        if (*fn) (*fn)();
    }
    if (anyRemoved) std::erase_if(list, [](const Hook& h) { return h.removed; });
    stage = prev;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::Frame(float realDelta) {
    Impl& s = *impl_;
    Clock& c = clock_;
    float udt = std::min(std::max(realDelta, 0.0f), c.maximumDeltaTime);
    c.realtime += realDelta;
    c.unscaledDeltaTime = udt;
    c.unscaledTime += udt;
    c.deltaTime = udt * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;

    s.stage = Stage::Loading;
    s.LoadingStage();
    s.RunHooks(Stage::Loading);

    s.FlushStarts();
    while (c.fixedTime + c.fixedDeltaTime <= c.time + 1e-9) {
        c.fixedTime += c.fixedDeltaTime;
        s.RunPhysicsStep();
    }

    s.RunHooks(Stage::MainThreadQueue);
    s.RunHooks(Stage::TaskRunner);
    s.RunHooks(Stage::MotionRunner);
    s.FlushStarts();
    s.inUpdate = true;
    s.RunList(s.updateList, Impl::kUpdate);
    s.inUpdate = false;
    s.RunTimers();
    s.RunHooks(Stage::PostUpdate);
    s.FlushStarts();
    s.RunList(s.lateList, Impl::kLate);
    s.RunHooks(Stage::PostLateUpdate);
    s.RunDestruction();
    s.CompactLists();
    s.RunHooks(Stage::Render);
    s.stage = Stage::Count;
    // After the quit notification, the remaining objects are disabled and destroyed.
    if (s.quitting && !s.tornDown) {
        s.tornDown = true;
        s.TearDown();
    }
}

void Runtime::Impl::RunPhysicsStep() {
    rt.clock_.inFixedStep = true;
    RunList(fixedList, kFixed);
    rt.clock_.inFixedStep = false;
    RunHooks(Stage::PhysicsStep);
}

void Runtime::Impl::RunList(std::vector<Component*>& list, ListKind which) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* comp = list[i];
        if (!comp || comp->destroyQueued_) continue;
        // Only an object in the queue waits for its destruction: without one, the walk up is spared.
        if (!destroyQueue.empty() && comp->gameObject_->destroyPending()) continue;
        if (!comp->started_) continue;  // started before its first update by FlushStarts
        switch (which) {
            case kUpdate:
                comp->Update();
                if (list[i] == comp && comp->noUpdate_) {  // the slot first: an immediate load may free comp
                    list[i] = nullptr;
                    comp->updateSlot_ = -1;
                    needsCompaction = true;
                }
                break;
            case kFixed:
                comp->FixedUpdate();
                if (list[i] == comp &&
                    comp->noFixedUpdate_) {  // the slot first: an immediate load may free comp
                    list[i] = nullptr;
                    comp->fixedSlot_ = -1;
                    needsCompaction = true;
                }
                break;
            default:
                comp->LateUpdate();
                if (list[i] == comp &&
                    comp->noLateUpdate_) {  // the slot first: an immediate load may free comp
                    list[i] = nullptr;
                    comp->lateSlot_ = -1;
                    needsCompaction = true;
                }
                break;
        }
    }
}

void Runtime::Impl::CompactLists() {
    if (!needsCompaction) return;
    needsCompaction = false;
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->*slot = static_cast<std::int32_t>(w);
            ++w;
        }
        list.resize(w);
    };
    compact(updateList, &Component::updateSlot_);
    compact(fixedList, &Component::fixedSlot_);
    compact(lateList, &Component::lateSlot_);
}

void Runtime::Impl::FlushStarts() {
    while (!pendingStart.empty()) {
        startBatch.swap(pendingStart);  // Start may enable more components
        for (auto& ref : startBatch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroyQueued_ || c->gameObject_->destroyPending()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch.clear();
    }
}

}  // namespace engine
