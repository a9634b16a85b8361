#pragma once
// Drives the runtime's frame loop: headless (a fixed frame time, as fast as the machine allows, so a run
// is repeatable) or in real time (paced at the target frame rate, measuring real frame times).

#include <functional>

namespace engine {

class FrameDriver {
public:
    /// Frame time of headless runs, in seconds.
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
    /// Pace of the real-time driver while Application::targetFrameRate is -1 (the platform default).
    static constexpr int kDefaultFrameRate = 60;

    struct Result {
        int frames = 0;            // frames run
        double wallSeconds = 0.0;  // real time the run took
    };

    /// Runs `frames` frames of `frameTime` seconds each; stops early once the application is quitting.
    static Result RunHeadless(int frames, float frameTime = kHeadlessFrameTime);

    /// Runs frames paced at Application::targetFrameRate (read every frame; 60 when -1, unpaced when 0),
    /// each advanced by the real time since the previous one, until the application is quitting or
    /// `maxFrames` frames ran (no limit when negative).
    static Result RunRealTime(int maxFrames = -1);

    /// The real-time driver's view of the clock: seconds on a monotonic clock, and a sleep until such a time.
    struct Clock {
        std::function<double()> now;
        std::function<void(double)> sleepUntil;
    };
    static Clock SteadyClock();
    static Result RunRealTime(int maxFrames, const Clock& clock);
};

/// Keeps frames at Application::targetFrameRate (read on every call; 60 when -1, unpaced when 0): Wait()
/// sleeps until the next frame is due. After a stall it paces from now instead of rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(FrameDriver::Clock clock = FrameDriver::SteadyClock());
    void Wait();

private:
    FrameDriver::Clock clock_;
    double deadline_;
};

}  // namespace engine
