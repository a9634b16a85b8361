#include "platform/core/FrameDriver.h"

#include <chrono>
#include <thread>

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
    double deadline = start;
    Runtime& rt = Runtime::Current();
    while ((maxFrames < 0 || r.frames < maxFrames) && !Application::isQuitting()) {
        int fps = Application::targetFrameRate();
        if (fps < 0) fps = kDefaultFrameRate;
        if (fps > 0) {
            const double interval = 1.0 / fps;
            deadline += interval;
            const double now = clock.now();
            // After a stall, pace from now instead of rushing frames to catch up.
            if (deadline < now - interval) deadline = now;
            if (deadline > now) clock.sleepUntil(deadline);
        }
        const double now = clock.now();
        rt.Frame(static_cast<float>(now - previous));  // Frame caps it at the maximum allowed step
        previous = now;
        ++r.frames;
    }
    r.wallSeconds = clock.now() - start;
    return r;
}

}  // namespace engine
