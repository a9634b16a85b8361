#include "platform/core/FrameDriver.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameDriver::Result FrameDriver::RunHeadless(int frames, float frameTime) {
    Result r;
    const double start = WallNow();
    Runtime& rt = Runtime::Current();
    for (int i = 0; i < frames && !Application::isQuitting(); ++i) {
        rt.Frame(frameTime);
        ++r.frames;
    }
    r.wallSeconds = WallNow() - start;
    return r;
}

FrameDriver::Clock FrameDriver::SteadyClock() {
    return {WallNow, [](double until) {
                double wait = until - WallNow();
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }};
}

FrameDriver::Result FrameDriver::RunRealTime(int maxFrames) { return RunRealTime(maxFrames, SteadyClock()); }

FrameDriver::Result FrameDriver::RunRealTime(int maxFrames, const Clock& clock) {
    Result r;
    const double start = clock.now();
    double previous = start;
    FramePacer pacer(clock);
    Runtime& rt = Runtime::Current();
    while ((maxFrames < 0 || r.frames < maxFrames) && !Application::isQuitting()) {
        pacer.Wait();
        const double now = clock.now();
        rt.Frame(static_cast<float>(now - previous));  // Frame caps it at the maximum allowed step
        previous = now;
        ++r.frames;
    }
    r.wallSeconds = clock.now() - start;
    return r;
}

FramePacer::FramePacer(FrameDriver::Clock clock) : clock_(std::move(clock)), deadline_(clock_.now()) {}

void FramePacer::Wait() {
    int fps = Application::targetFrameRate();
    if (fps < 0) fps = FrameDriver::kDefaultFrameRate;
    if (fps <= 0) return;
    const double interval = 1.0 / fps;
    deadline_ += interval;
    const double now = clock_.now();
    if (deadline_ < now - interval) deadline_ = now;
    if (deadline_ > now) clock_.sleepUntil(deadline_);
}

}  // namespace engine
