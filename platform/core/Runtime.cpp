// The engine instance: its creation, teardown and the small reads of its state. The frame, lifecycle,
// destruction, scheduled calls and scenes each have a file of their own (Runtime*.cpp).
#include "platform/core/Runtime.h"

#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

namespace {
std::unique_ptr<Runtime> g_runtime;
}  // namespace

Runtime& Runtime::Current() {
    if (!g_runtime) g_runtime = std::make_unique<Runtime>();
    return *g_runtime;
}

void Runtime::Shutdown() {
    if (g_runtime) g_runtime->impl_->TearDown();
    g_runtime.reset();
}

void Runtime::Reset() {
    if (g_runtime) g_runtime->impl_->TearDown();
    g_runtime.reset();
    g_runtime = std::make_unique<Runtime>();
}

Runtime::Runtime() : impl_(std::make_unique<Impl>(*this)) {
    Impl& s = *impl_;
    auto persistent = std::make_unique<Scene>();
    persistent->buildIndex_ = Scene::kPersistentIndex;
    persistent->name_ = "DontDestroyOnLoad";
    persistent->loaded_ = true;
    s.persistent = persistent.get();
    s.scenes.push_back(std::move(persistent));
    auto start = std::make_unique<Scene>();
    start->buildIndex_ = -2;
    start->name_ = "Untitled";
    start->loaded_ = true;
    s.active = start.get();
    s.scenes.push_back(std::move(start));
}

Runtime::~Runtime() {
    impl_->TearDown();
    while (!subsystemOrder_.empty()) {
        subsystemOrder_.pop_back();
    }
    subsystems_.clear();
}

Stage Runtime::currentStage() const {
    return impl_->stage;
}
bool Runtime::inUpdatePass() const {
    return impl_->inUpdate;
}
bool Runtime::quitting() const {
    return impl_->quitting;
}

}  // namespace engine
