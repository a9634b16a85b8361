// Scheduled calls (invokes) and routine resumptions: timed entries by due time, one-frame waits apart.
#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

void Runtime::Impl::PushTimer(TimerEntry e) {
    if (e.due == -Mathf::Infinity) {
        nextFrame.push_back(std::move(e));
        return;
    }
    timers.push_back(std::move(e));
    std::push_heap(timers.begin(), timers.end(), std::greater<>{});
}

void Runtime::Impl::Schedule(std::shared_ptr<detail::Scheduled> entry) {
    // An entry scheduled while due entries run waits for the next frame, so a zero delay cannot loop.
    const int frame = rt.clock_.frameCount;
    int minFrame = inTimers ? frame + 1 : frame;
    double due = entry->due;
    PushTimer(TimerEntry{due, ++timerSeq, minFrame, std::move(entry), nullptr});
}

void Runtime::Impl::ScheduleRoutine(const std::shared_ptr<detail::RoutineState>& state, double due,
                                    int minFrame) {
    PushTimer(TimerEntry{due, ++timerSeq, minFrame, nullptr, state});
}

void Runtime::Impl::RunTimer(TimerEntry& e) {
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
            e.minFrame = rt.clock_.frameCount + 1;
            PushTimer(std::move(e));
            return;
        }
        r.predicate = nullptr;
    }
    r.Resume();
}

void Runtime::Impl::RunTimers() {
    const Clock& c = rt.clock_;
    inTimers = true;
    // One-frame waits first: their due time is "any time", before every timed entry.
    nextFrameRun.swap(nextFrame);
    for (auto& e : nextFrameRun) {
        if (e.minFrame > c.frameCount)
            nextFrame.push_back(std::move(e));
        else
            RunTimer(e);
    }
    nextFrameRun.clear();
    while (!timers.empty() && timers.front().due <= c.time + 1e-9) {
        std::pop_heap(timers.begin(), timers.end(), std::greater<>{});
        TimerEntry e = std::move(timers.back());
        timers.pop_back();
        if (e.minFrame > c.frameCount)
            timersLater.push_back(std::move(e));
        else
            RunTimer(e);
    }
    for (auto& e : timersLater) PushTimer(std::move(e));
    timersLater.clear();
    inTimers = false;
}

}  // namespace engine
