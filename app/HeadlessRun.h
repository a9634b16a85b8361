#pragma once
// Plays a level without a window: the autopilot drives, the timeline writes what happens, and each run
// ends at the level's end, out of gas, out of life or after its frame limit.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>

#include "app/Autopilot.h"
#include "app/FlowPilot.h"
#include "app/Timeline.h"
#include "platform/core/FrameDriver.h"
#include "platform/tasks/Task.h"

namespace app {

struct Options;

/// Starts the game (asks for the first scene's load); the runs drive its frames.
using GameStart = std::function<engine::Task<>()>;

/// Runs one frame (a FrameDriver's Step); false stops the run (a window that was closed). The headless one
/// is a headless driver that settles the workers after each frame.
using FrameStep = std::function<bool()>;

class HeadlessRun {
public:
    /// Any level counts as a run. `step` drives the frames (a window passes its own, which draws and
    /// paces them); empty means headless frames.
    explicit HeadlessRun(std::ostream& out, FrameStep step = {})
        : HeadlessRun(out, kAnyLevel, std::move(step)) {}
    /// Only level `buildIndex` counts as a run.
    HeadlessRun(std::ostream& out, int buildIndex, FrameStep step = {});
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    /// Frames a run may spend waiting for its level to load (the pool is built one zombie a frame).
    static constexpr int kMaxLoadingFrames = 100000;
    /// Frames a run's end screen may take to show its buttons.
    static constexpr int kMaxEndScreenFrames = 3000;
    static constexpr int kAnyLevel = -1;

    /// One run of at most `maxFrames` frames of a level [Limit: >= 1]. It waits for the next level the
    /// game loads, playing the screens on the way as a player would (the garage included); the run is
    /// started with a press on the start overlay. A run that ends shows its end screen: the reward is
    /// waited for and the screen is left by the button a player would press, unless `last`: then the
    /// screen is waited for until it is fully up, and stays. A run that
    /// did not end, or a level without end screens, is followed by a reload as a retry does it.
    /// Nothing when no level loaded within kMaxLoadingFrames (or the application quit first).
    std::optional<RunSummary> PlayRun(int maxFrames, bool last = false);

    Autopilot& autopilot() { return autopilot_; }
    /// True when the last run ended before its level loaded because play was stopped (the application
    /// quit, or the frame step said stop), not because the level never came.
    bool stopped() const { return stopped_; }

private:
    bool Step();
    bool Counts(int buildIndex) const;
    void Reload();
    /// After a run that ended: waits for the end screen and its reward, then leaves it, or when `last`
    /// waits until it is fully up.
    /// False when the screen never came or could not be left.
    bool FinishAtEndScreen(bool last, bool& stopped);

    std::ostream& out_;
    int buildIndex_;
    FrameStep step_;
    engine::FrameDriver driver_ = engine::FrameDriver::Headless();  // when no step is given
    int runsPlayed_ = 0;
    int lastLevel_ = kAnyLevel;
    int levelLoads_ = -1;  // the scene load of the last run's level
    bool reloadDue_ = false;
    bool stopped_ = false;
    Autopilot autopilot_;
    FlowPilot flow_;
};

/// Waits (a bounded time) for the background jobs of the frame just run, so that their results reach the
/// game in the same frame on every launch.
void SettleWorkers();

/// Seeds every random source a run draws from (the engine's and the shared shuffle), for --seed.
void SeedRandomSources(std::uint64_t seed);

/// The program's headless play: `options.runs` runs through the game's flow after `start`, each with its
/// timeline and summary line on `out`, then (with --json) one JSON summary a line; `step` as for HeadlessRun.
/// Returns the exit status.
int PlayHeadless(const Options& options, std::ostream& out, const GameStart& start,
                 const FrameStep& step = {});

}  // namespace app
