// Scenes: registration by build index, direct and background loads in the loading stage, the persistent
// scene, and walks over what the loaded scenes hold.
#include <algorithm>
#include <string>

#include "platform/core/Jobs.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

namespace {
constexpr std::size_t kPlayBlockRoom = 256 * 1024;  // bytes of recycled blocks a scene can take in play
}  // namespace

void Scene::AddRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}
void Scene::RemoveRoot(GameObject* go) {
    std::erase(roots_, go);
}

Scene* Runtime::activeScene() const {
    return impl_->active;
}
int Runtime::sceneLoads() const {
    return impl_->sceneLoads;
}
Scene& Runtime::persistentScene() {
    return *impl_->persistent;
}
int Runtime::sceneCount() const {
    return static_cast<int>(impl_->builders.size());
}

std::vector<Scene*> Runtime::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : impl_->scenes)
        if (!s->isPersistent() && s->loaded_) out.push_back(s.get());
    out.push_back(impl_->persistent);
    return out;
}

void Runtime::VisitActiveComponents(const std::function<bool(Component*)>& visit) const {
    for (Scene* s : loadedScenes()) {
        for (GameObject* root : s->roots_)
            if (!root->CollectInChildren(visit, false)) return;
    }
}

void Runtime::Impl::MoveToPersistent(GameObject* root) {
    Scene* s = root->scene_;
    if (s == persistent) return;
    if (s) s->RemoveRoot(root);
    persistent->AddRoot(root);
    root->scene_ = persistent;
}

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    impl_->builders[buildIndex] = Impl::SceneEntry{std::move(name), std::move(builder)};
}

void Runtime::RequestLoad(int buildIndex) {
    if (!impl_->builders.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    impl_->pendingDirectLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> Runtime::RequestLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (!impl_->builders.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        op->discarded_ = true;
        return op;
    }
    impl_->asyncLoads.push_back(op);
    return op;
}

void Runtime::LoadNow(int buildIndex) {
    if (!impl_->builders.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    impl_->ReplaceScenes(buildIndex);
}

void Runtime::Impl::LoadingStage() {
    if (pendingDirectLoad >= 0) {
        int target = pendingDirectLoad;
        pendingDirectLoad = -1;
        // A direct load discards background loads still in flight; their waiters never see them done.
        for (auto& op : asyncLoads) op->discarded_ = true;
        asyncLoads.clear();
        ReplaceScenes(target);
        return;
    }
    if (asyncLoads.empty()) return;
    // The load queue is stalled behind its first entry until that one activates.
    auto op = asyncLoads.front();
    ++op->framesLoading_;
    op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading_));
    if (op->progress_ >= 0.9f && op->allowSceneActivation && op->framesLoading_ > 3) {
        asyncLoads.erase(asyncLoads.begin());
        ReplaceScenes(op->buildIndex_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void Runtime::Impl::ReplaceScenes(int buildIndex) {
    std::vector<Scene*> old;
    for (auto& s : scenes)
        if (!s->isPersistent()) old.push_back(s.get());
    for (Scene* s : old) {
        auto roots = s->roots_;
        for (GameObject* go : roots) DestroyGameObject(go);
        s->loaded_ = false;
    }
    std::erase_if(scenes, [](auto& s) { return !s->isPersistent() && !s->loaded_; });
    auto scene = std::make_unique<Scene>();
    scene->buildIndex_ = buildIndex;
    scene->name_ = builders[buildIndex].name;
    Scene* raw = scene.get();
    scenes.push_back(std::move(scene));
    active = raw;
    ++sceneLoads;
    BuildScene(*raw);
}

void Runtime::Impl::BuildScene(Scene& scene) {
    Scene* prevBuilding = building;
    building = &scene;
    ++deferActivation;
    auto survivorsBefore = persistent->roots_;
    auto builder = builders[scene.buildIndex_].builder;  // copy: the builder may register scenes
    if (builder) builder(scene);
    --deferActivation;
    building = prevBuilding;
    scene.loaded_ = true;
    // Objects taken off their parents in play (coins flying out of a crate) become roots: room for them.
    scene.roots_.reserve(2 * scene.roots_.size() + 64);
    // Routines and buffers peak in play (a crowd striking at once): room for their blocks.
    detail::ReserveBlockRoom(kPlayBlockRoom);
    if (deferActivation > 0) return;
    auto roots = scene.roots_;
    // Objects the builder marked to survive left the scene's roots but still wake up with it.
    for (GameObject* go : persistent->roots_)
        if (std::find(survivorsBefore.begin(), survivorsBefore.end(), go) == survivorsBefore.end())
            roots.push_back(go);
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.get(); go && go->activeSelf_) ActivateTree(go);
}

}  // namespace engine
