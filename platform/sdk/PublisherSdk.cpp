#include "platform/sdk/PublisherSdk.h"

#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/detail/RecordCall.h"
#include "platform/tasks/Dispatcher.h"

namespace engine {

namespace {

constexpr const char* kBackend = "publisher";

// Per run, so that each engine instance starts with an SDK that has not been started.
struct PublisherState final : Subsystem {
    bool started = false;
    bool ready = false;
    std::vector<PublisherSdk::Callback> listeners;
};

PublisherState& State() {
    return Runtime::Current().Get<PublisherState>();
}

void Post(PublisherSdk::Callback fn) {
    MainThreadDispatcher::Attach();
    MainThreadDispatcher::Post(std::move(fn));
}

void OnReady() {
    PublisherState& s = State();
    s.ready = true;
    // A listener may add another; that one is posted, not run here.
    std::vector<PublisherSdk::Callback> listeners = s.listeners;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void Notice(const char* name, PublisherLevelType type, std::int64_t level, PublisherSdk::Callback onDone,
            std::string_view custom) {
    (void)type;  // one kind of level
    detail::RecordCall(kBackend, name, {{"type", "regular"}, {"level", level}, {"custom", custom}});
    if (onDone) Post(std::move(onDone));
}

}  // namespace

void PublisherSdk::AddReadyListener(Callback listener) {
    PublisherState& s = State();
    s.listeners.push_back(listener);
    if (s.ready && listener) Post(std::move(listener));
}

void PublisherSdk::Initialize() {
    PublisherState& s = State();
    if (s.started) return;
    s.started = true;
    AnalyticsLog::Record(kBackend, "initialize");
    Post(OnReady);
}

bool PublisherSdk::IsInitialized() {
    return State().ready;
}

void PublisherSdk::LevelStarted(PublisherLevelType type, std::int64_t level, Callback onDone,
                                std::string_view custom) {
    Notice("level_started", type, level, std::move(onDone), custom);
}

void PublisherSdk::LevelCompleted(PublisherLevelType type, std::int64_t level, Callback onDone,
                                  std::string_view custom) {
    Notice("level_completed", type, level, std::move(onDone), custom);
}

void PublisherSdk::LevelFailed(PublisherLevelType type, std::int64_t level, Callback onDone,
                               std::string_view custom) {
    Notice("level_failed", type, level, std::move(onDone), custom);
}

}  // namespace engine
