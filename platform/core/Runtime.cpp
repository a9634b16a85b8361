#include "platform/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/detail/Scheduled.h"

namespace engine {

namespace {
std::unique_ptr<Runtime> g_runtime;
enum ListKind { kUpdate, kFixed, kLate };
}  // namespace

Runtime& Runtime::Current() {
    if (!g_runtime) g_runtime = std::make_unique<Runtime>();
    return *g_runtime;
}

void Runtime::Shutdown() {
    if (g_runtime) g_runtime->TearDown();
    g_runtime.reset();
}

void Runtime::Reset() {
    if (g_runtime) g_runtime->TearDown();
    g_runtime.reset();
    g_runtime = std::make_unique<Runtime>();
}

Runtime::Runtime() {
    auto persistent = std::make_unique<Scene>();
    persistent->buildIndex_ = Scene::kPersistentIndex;
    persistent->name_ = "DontDestroyOnLoad";
    persistent->loaded_ = true;
    persistent_ = persistent.get();
    scenes_.push_back(std::move(persistent));
    auto start = std::make_unique<Scene>();
    start->buildIndex_ = -2;
    start->name_ = "Untitled";
    start->loaded_ = true;
    active_ = start.get();
    scenes_.push_back(std::move(start));
}

Runtime::~Runtime() {
    TearDown();
    while (!subsystemOrder_.empty()) {
        subsystemOrder_.pop_back();
    }
    subsystems_.clear();
}

void Runtime::TearDown() {
    // Scenes first, the persistent one last; each root as a scene unload does it. Objects that
    // destruction steps create on the way (a lookup making a new manager) go in a further round.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (int pass = 0; pass < 2; ++pass) {
            for (auto& s : scenes_) {
                if ((pass == 0) == s->isPersistent()) continue;
                std::vector<Ref<GameObject>> roots(s->roots_.begin(), s->roots_.end());
                for (auto& r : roots)
                    if (GameObject* go = r.get()) {
                        any = true;
                        DestroyGameObject(go);
                    }
            }
        }
        if (!any) break;
    }
    timers_.clear();
    nextFrame_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    delayedDestroy_.clear();
    objects_.clear();  // whatever is left gets no callbacks
    for (auto& s : scenes_) s->roots_.clear();
    updateList_.clear();
    fixedList_.clear();
    lateList_.clear();
}

// ---------------------------------------------------------------------------------------------
// Hooks

Runtime::HookId Runtime::AddHook(Stage stage, std::function<void()> fn, int order) {
    auto& list = hooks_[static_cast<int>(stage)];
    HookId id = NextId();
    auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
    list.insert(it, Hook{id, order, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Runtime::RemoveHook(HookId id) {
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.id == id) h.removed = true;
}

void Runtime::RunHooks(Stage s) {
    Stage prev = stage_;
    stage_ = s;
    auto& list = hooks_[static_cast<int>(s)];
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
    stage_ = prev;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::Frame(float realDelta) {
    Clock& c = clock;
    float udt = std::min(std::max(realDelta, 0.0f), c.maximumDeltaTime);
    c.realtime += realDelta;
    c.unscaledDeltaTime = udt;
    c.unscaledTime += udt;
    c.deltaTime = udt * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;

    stage_ = Stage::Loading;
    LoadingStage();
    RunHooks(Stage::Loading);

    FlushStarts();
    while (c.fixedTime + c.fixedDeltaTime <= c.time + 1e-9) {
        c.fixedTime += c.fixedDeltaTime;
        RunPhysicsStep();
    }

    RunHooks(Stage::MainThreadQueue);
    RunHooks(Stage::TaskRunner);
    RunHooks(Stage::MotionRunner);
    FlushStarts();
    inUpdate_ = true;
    RunList(updateList_, kUpdate);
    inUpdate_ = false;
    RunTimers();
    RunHooks(Stage::PostUpdate);
    FlushStarts();
    RunList(lateList_, kLate);
    RunHooks(Stage::PostLateUpdate);
    RunDestruction();
    CompactLists();
    RunHooks(Stage::Render);
    stage_ = Stage::Count;
    // After the quit notification, the remaining objects are disabled and destroyed.
    if (quitting_ && !tornDown_) {
        tornDown_ = true;
        TearDown();
    }
}

void Runtime::RunPhysicsStep() {
    clock.inFixedStep = true;
    RunList(fixedList_, kFixed);
    clock.inFixedStep = false;
    RunHooks(Stage::PhysicsStep);
}

void Runtime::RunList(std::vector<Component*>& list, int which) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* comp = list[i];
        if (!comp || comp->destroyQueued_ || comp->gameObject_->destroyPending()) continue;
        if (!comp->started_) continue;  // started before its first update by FlushStarts
        switch (which) {
            case kUpdate:
                comp->Update();
                if (list[i] == comp && comp->noUpdate_) {  // the slot first: an immediate load may free comp
                    list[i] = nullptr;
                    comp->updateSlot_ = -1;
                    needsCompaction_ = true;
                }
                break;
            case kFixed:
                comp->FixedUpdate();
                if (list[i] == comp && comp->noFixedUpdate_) {  // the slot first: an immediate load may free comp
                    list[i] = nullptr;
                    comp->fixedSlot_ = -1;
                    needsCompaction_ = true;
                }
                break;
            default:
                comp->LateUpdate();
                if (list[i] == comp && comp->noLateUpdate_) {  // the slot first: an immediate load may free comp
                    list[i] = nullptr;
                    comp->lateSlot_ = -1;
                    needsCompaction_ = true;
                }
                break;
        }
    }
}

void Runtime::CompactLists() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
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
    compact(updateList_, &Component::updateSlot_);
    compact(fixedList_, &Component::fixedSlot_);
    compact(lateList_, &Component::lateSlot_);
}

void Runtime::FlushStarts() {
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);  // Start may enable more components
        for (auto& ref : startBatch_) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroyQueued_ || c->gameObject_->destroyPending()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Runtime::OnComponentAttached(Component* c) {
    if (deferActivation > 0) return;
    if (!c->gameObject_->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyed() && c->gameObject_->activeInHierarchy()) EnableComponent(c);
}

void Runtime::ActivateTree(GameObject* go) {
    if (deferActivation > 0 || !go->activeInHierarchy()) return;
    // Components may be added while we walk; index loop over a growing vector is fine.
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyQueued_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!go->activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->live_) EnableComponent(c);
        if (!go->activeInHierarchy()) return;
    }
    auto children = go->transform_->children_;
    for (Transform* t : children) {
        GameObject* child = t->gameObject();
        if (child->activeSelf_ && t->parent_ == go->transform_) ActivateTree(child);
        if (!go->activeInHierarchy()) return;
    }
}

void Runtime::DeactivateTree(GameObject* go) {
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        c->StopAllCoroutines();
        if (c->live_) DisableComponent(c);
    }
    auto children = go->transform_->children_;
    for (Transform* t : children)
        if (t->gameObject()->activeSelf_) DeactivateTree(t->gameObject());
}

void Runtime::EnableComponent(Component* c) {
    if (c->live_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) return;  // activation will deliver Awake first
    c->live_ = true;
    if (!c->noUpdate_) {
        c->updateSlot_ = static_cast<std::int32_t>(updateList_.size());
        updateList_.push_back(c);
    }
    if (!c->noFixedUpdate_) {
        c->fixedSlot_ = static_cast<std::int32_t>(fixedList_.size());
        fixedList_.push_back(c);
    }
    if (!c->noLateUpdate_) {
        c->lateSlot_ = static_cast<std::int32_t>(lateList_.size());
        lateList_.push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
    c->OnEnable();
}

void Runtime::DisableComponent(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    auto drop = [&](std::vector<Component*>& list, std::int32_t& slot) {
        if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() && list[static_cast<std::size_t>(slot)] == c)
            list[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        needsCompaction_ = true;
    };
    drop(updateList_, c->updateSlot_);
    drop(fixedList_, c->fixedSlot_);
    drop(lateList_, c->lateSlot_);
    c->startQueued_ = false;  // re-queued on the next enable if Start has not run
    c->OnDisable();
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Runtime::QueueDestroy(Object* obj, float delay) {
    if (!obj || obj->destroyed()) return;
    if (delay > 0.0f) {
        delayedDestroy_.push_back({static_cast<double>(Time::time()) + delay, Ref<Object>(obj)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a transform is not allowed; destroy its object instead");
            return;
        }
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(obj);
}

void Runtime::RunDestruction() {
    if (!delayedDestroy_.empty()) {
        auto due = std::partition(delayedDestroy_.begin(), delayedDestroy_.end(),
                                  [&](const DelayedDestroy& d) { return d.due > clock.time; });
        std::vector<DelayedDestroy> ready(due, delayedDestroy_.end());
        delayedDestroy_.erase(due, delayedDestroy_.end());
        for (auto& d : ready)
            if (Object* o = d.target.get()) QueueDestroy(o, 0.0f);
    }
    while (!destroyQueue_.empty()) {
        destroyBatch_.swap(destroyQueue_);
        for (auto& r : destroyBatch_)
            if (Object* o = r.get()) DestroyNow(o);
        destroyBatch_.clear();
    }
}

void Runtime::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponent(c, true);
}

void Runtime::DestroyComponent(Component* c, bool detach) {
    Ref<Component> alive(c);
    if (c->live_) DisableComponent(c);
    c->StopAllCoroutines();
    c->CancelInvoke();
    if (c->awoken_ && alive) c->OnDestroy();
    c->MarkDestroyed();
    if (detach) {
        auto& comps = c->gameObject_->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
    }
}

void Runtime::DestroyGameObject(GameObject* go) {
    if (go->destroyed()) return;
    go->destroyQueued_ = true;
    // Disable callbacks child before parent.
    std::function<void(GameObject*)> disable = [&](GameObject* g) {
        g->destroyQueued_ = true;
        auto children = g->transform_->children_;
        for (Transform* t : children) disable(t->gameObject());
        for (std::size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->StopAllCoroutines();
            c->CancelInvoke();
            if (c->live_) DisableComponent(c);
        }
    };
    disable(go);
    // Destruction steps parent before child.
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        order.push_back(g);
        for (Transform* t : g->transform_->children_) collect(t->gameObject());
    };
    collect(go);
    for (GameObject* g : order) {
        for (std::size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->destroyed()) c->OnDestroy();
        }
    }
    // Detach the root.
    Transform* t = go->transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), t));
        t->parent_ = nullptr;
    } else if (Scene* s = go->scene_) {
        s->RemoveRoot(go);
    }
    // Children may have gained children during OnDestroy; collect again before freeing.
    order.clear();
    collect(go);
    for (GameObject* g : order) {
        for (auto& c : g->components_) c->MarkDestroyed();
        g->MarkDestroyed();
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        std::int32_t slot = g->registrySlot_;
        if (slot < 0 || static_cast<std::size_t>(slot) >= objects_.size() || objects_[static_cast<std::size_t>(slot)].get() != g)
            continue;
        auto& last = objects_.back();
        last->registrySlot_ = slot;
        std::swap(objects_[static_cast<std::size_t>(slot)], last);
        std::unique_ptr<GameObject> doomed = std::move(objects_.back());
        objects_.pop_back();
        doomed->transform_->children_.clear();
        doomed.reset();
    }
}

GameObject* Runtime::Adopt(std::unique_ptr<GameObject> go) {
    go->registrySlot_ = static_cast<std::int32_t>(objects_.size());
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    return raw;
}

// ---------------------------------------------------------------------------------------------
// Scheduled calls and routines

void Runtime::PushTimer(TimerEntry e) {
    if (e.due == -Mathf::Infinity) {
        nextFrame_.push_back(std::move(e));
        return;
    }
    timers_.push_back(std::move(e));
    std::push_heap(timers_.begin(), timers_.end(), std::greater<>{});
}

void Runtime::Schedule(std::shared_ptr<detail::Scheduled> entry) {
    // An entry scheduled while due entries run waits for the next frame, so a zero delay cannot loop.
    int minFrame = inTimers_ ? clock.frameCount + 1 : clock.frameCount;
    double due = entry->due;
    PushTimer(TimerEntry{due, ++timerSeq_, minFrame, std::move(entry), nullptr});
}

void Runtime::ScheduleRoutine(const std::shared_ptr<detail::RoutineState>& state, double due, int minFrame) {
    PushTimer(TimerEntry{due, ++timerSeq_, minFrame, nullptr, state});
}

void Runtime::RunTimer(TimerEntry& e) {
    if (e.call) {
        auto& call = *e.call;
        if (call.cancelled || call.done || !call.owner) return;
        call.done = true;
        call.fn();
        return;
    }
    if (!e.routine) return;
    auto& r = *e.routine;
    if (r.stopped || r.finished) return;
    if (!r.owner) {
        r.Stop();
        return;
    }
    if (r.predicate) {
        if (!r.predicate()) {
            e.minFrame = clock.frameCount + 1;
            PushTimer(std::move(e));
            return;
        }
        r.predicate = nullptr;
    }
    r.Resume();
}

void Runtime::RunTimers() {
    inTimers_ = true;
    // One-frame waits first: their due time is "any time", before every timed entry.
    nextFrameRun_.swap(nextFrame_);
    for (auto& e : nextFrameRun_) {
        if (e.minFrame > clock.frameCount)
            nextFrame_.push_back(std::move(e));
        else
            RunTimer(e);
    }
    nextFrameRun_.clear();
    while (!timers_.empty() && timers_.front().due <= clock.time + 1e-9) {
        std::pop_heap(timers_.begin(), timers_.end(), std::greater<>{});
        TimerEntry e = std::move(timers_.back());
        timers_.pop_back();
        if (e.minFrame > clock.frameCount)
            timersLater_.push_back(std::move(e));
        else
            RunTimer(e);
    }
    for (auto& e : timersLater_) PushTimer(std::move(e));
    timersLater_.clear();
    inTimers_ = false;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Scene::AddRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}
void Scene::RemoveRoot(GameObject* go) { std::erase(roots_, go); }

std::vector<Scene*> Runtime::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (!s->isPersistent() && s->loaded_) out.push_back(s.get());
    out.push_back(persistent_);
    return out;
}

Scene* Runtime::sceneForNewObjects() { return building_ ? building_ : active_; }

void Runtime::VisitActiveComponents(const std::function<bool(Component*)>& visit) const {
    for (Scene* s : loadedScenes()) {
        for (GameObject* root : s->roots_)
            if (!root->CollectInChildren(visit, false)) return;
    }
}

void Runtime::MoveToPersistent(GameObject* root) {
    Scene* s = root->scene_;
    if (s == persistent_) return;
    if (s) s->RemoveRoot(root);
    persistent_->AddRoot(root);
    root->scene_ = persistent_;
}

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    builders_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void Runtime::RequestLoad(int buildIndex) {
    if (!builders_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    pendingDirectLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Runtime::RequestLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (!builders_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        op->discarded_ = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void Runtime::LoadNow(int buildIndex) {
    if (!builders_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    ReplaceScenes(buildIndex);
}

void Runtime::LoadingStage() {
    if (pendingDirectLoad_ >= 0) {
        int target = pendingDirectLoad_;
        pendingDirectLoad_ = -1;
        // A direct load discards background loads still in flight; their waiters never see them done.
        for (auto& op : asyncLoads_) op->discarded_ = true;
        asyncLoads_.clear();
        ReplaceScenes(target);
        return;
    }
    if (asyncLoads_.empty()) return;
    // The load queue is stalled behind its first entry until that one activates.
    auto op = asyncLoads_.front();
    ++op->framesLoading_;
    op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading_));
    if (op->progress_ >= 0.9f && op->allowSceneActivation && op->framesLoading_ > 3) {
        asyncLoads_.erase(asyncLoads_.begin());
        ReplaceScenes(op->buildIndex_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void Runtime::ReplaceScenes(int buildIndex) {
    std::vector<Scene*> old;
    for (auto& s : scenes_)
        if (!s->isPersistent()) old.push_back(s.get());
    for (Scene* s : old) {
        auto roots = s->roots_;
        for (GameObject* go : roots) DestroyGameObject(go);
        s->loaded_ = false;
    }
    std::erase_if(scenes_, [](auto& s) { return !s->isPersistent() && !s->loaded_; });
    auto scene = std::make_unique<Scene>();
    scene->buildIndex_ = buildIndex;
    scene->name_ = builders_[buildIndex].name;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    active_ = raw;
    ++sceneLoads_;
    BuildScene(*raw);
}

void Runtime::BuildScene(Scene& scene) {
    Scene* prevBuilding = building_;
    building_ = &scene;
    ++deferActivation;
    auto survivorsBefore = persistent_->roots_;
    auto builder = builders_[scene.buildIndex_].builder;  // copy: the builder may register scenes
    if (builder) builder(scene);
    --deferActivation;
    building_ = prevBuilding;
    scene.loaded_ = true;
    if (deferActivation > 0) return;
    auto roots = scene.roots_;
    // Objects the builder marked to survive left the scene's roots but still wake up with it.
    for (GameObject* go : persistent_->roots_)
        if (std::find(survivorsBefore.begin(), survivorsBefore.end(), go) == survivorsBefore.end()) roots.push_back(go);
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.get(); go && go->activeSelf_) ActivateTree(go);
}

void Runtime::Quit() {
    if (quitting_) return;
    quitting_ = true;
    std::vector<Ref<Component>> all;
    for (Scene* s : loadedScenes())
        for (GameObject* root : s->roots_)
            root->CollectInChildren(
                [&](Component* c) {
                    if (c->awoken_) all.emplace_back(c);
                    return true;
                },
                true);
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationQuit();
}

}  // namespace engine
