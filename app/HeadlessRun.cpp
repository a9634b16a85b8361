#include "app/HeadlessRun.h"

#include <chrono>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/Options.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PelkUtils.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/motion/Motion.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/ui/Widgets.h"
#include "ui/StartButton.h"
#include "vehicle/Coin.h"
#include "zombies/ZombiePool.h"

namespace app {

namespace {

double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// What the game does before it reloads a level, so that nothing of the last run reaches the next.
void PrepareReload() {
    if (Managers::EventManager::IsInitialized()) Managers::EventManager::Instance()->NextLevelReset();
    engine::Motion::StopAll();
    if (ZombiePool::IsInitialized()) ZombiePool::Instance()->ReturnAllZombiesToPool();
}

}  // namespace

HeadlessRun::HeadlessRun(std::ostream& out, int buildIndex, FrameStep step)
    : out_(out), buildIndex_(buildIndex), step_(std::move(step)), flow_(out) {
    driver_.settings().after = [] {
        SettleWorkers();
        return true;
    };
    autopilot_.Attach();
}

HeadlessRun::~HeadlessRun() {
    autopilot_.Detach();
}

bool HeadlessRun::Step() {
    return step_ ? step_() : driver_.Step();
}

void SettleWorkers() {
    // Background work (the start-up fetch) lands in the frame after it finishes: waiting for it here makes
    // that frame the same on every launch, so a seed repeats line for line.
    constexpr std::chrono::milliseconds kMostWait{2000};
    (void)engine::WorkerPool::Shared().WaitIdle(kMostWait);
}

bool HeadlessRun::Counts(int buildIndex) const {
    return buildIndex_ == kAnyLevel ? IsLevelScene(buildIndex) : buildIndex == buildIndex_;
}

void HeadlessRun::Reload() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    const int level = active && Counts(active->buildIndex()) ? active->buildIndex() : lastLevel_;
    if (level == kAnyLevel) return;
    // The game's own reload where the game runs; a bare level gets the same clearing by hand.
    if (Managers::GameManager::IsInitialized() && active && active->buildIndex() == level) {
        Managers::GameManager::Instance()->ReloadLevel();
        return;
    }
    PrepareReload();
    engine::SceneManager::LoadScene(level);
}

std::optional<RunSummary> HeadlessRun::PlayRun(int maxFrames, bool last) {
    engine::Runtime& rt = engine::Runtime::Current();
    Timeline timeline(out_);
    double wallStart = 0.0;
    // A level's objects exist after the loading stage and start right after the loading hooks: the
    // timeline listens from there, ahead of them.
    const auto hook = rt.AddHook(
        engine::Stage::Loading,
        [&] {
            if (timeline.begun()) return;
            flow_.NoteSceneChange();
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            const int loads = engine::SceneManager::sceneLoadCount();
            if (!active || !Counts(active->buildIndex()) || loads == levelLoads_) return;
            levelLoads_ = loads;
            lastLevel_ = active->buildIndex();
            wallStart = WallNow();
            timeline.Begin(lastLevel_);
        },
        engine::HookOrder::kFirst);
    if (reloadDue_) {
        Reload();
    } else if (runsPlayed_ == 0) {
        // A level loaded before the first run is played afresh.
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        if (active && Counts(active->buildIndex())) {
            lastLevel_ = active->buildIndex();
            Reload();
        }
    }
    reloadDue_ = false;
    for (int waited = 0; !timeline.begun(); ++waited) {
        if (waited == kMaxLoadingFrames || engine::Application::isQuitting() || !Step()) {
            stopped_ = waited < kMaxLoadingFrames;
            rt.RemoveHook(hook);
            return std::nullopt;
        }
        if (!timeline.begun()) flow_.Tend();
    }
    rt.RemoveHook(hook);
    ++runsPlayed_;

    // The level's first frame has run, and with it every start: the health listens to hits now.
    timeline.ListenToHits();
    const engine::Ref<StartButton> start(engine::FindObjectOfType<StartButton>());
    bool started = PressOnScreen(start.get());
    timeline.AfterFrame();
    bool stopped = false;
    while (!timeline.ended() && timeline.frames() < maxFrames) {
        if (engine::Application::isQuitting() || !Step()) {
            stopped = true;
            break;
        }
        if (!started) started = PressOnScreen(start.get());
        timeline.AfterFrame();
    }
    const bool ended = timeline.ended();
    timeline.Stop(stopped ? "the run was stopped" : "the frame limit is reached");
    RunSummary summary = timeline.Summary();
    summary.wallSeconds = WallNow() - wallStart;
    summary.level = lastLevel_;
    reloadDue_ = !(ended && !stopped && FinishAtEndScreen(last, stopped));
    summary.coins = FlowPilot::Coins();
    return summary;
}

bool HeadlessRun::FinishAtEndScreen(bool last, bool& stopped) {
    const int coinsAtEnd = FlowPilot::Coins();
    // Coins still in the air when the run ended land while the reward counts up: not the reward's.
    const int collectedAtEnd = Coin::CollectedCount();
    auto frames = [&](auto&& until) {
        for (int i = 0; i < kMaxEndScreenFrames; ++i) {
            if (until()) return true;
            if (engine::Application::isQuitting() || !Step()) {
                stopped = true;
                return false;
            }
        }
        return false;
    };
    if (!frames([&] { return flow_.EndScreenReady(); })) return false;
    const int late = Coin::CollectedCount() - collectedAtEnd;
    const int reward = FlowPilot::Coins() - coinsAtEnd - late;
    if (late > 0)
        flow_.Line(fmt::format("reward {} coins paid, {} coin{} collected after the end, {} coins", reward,
                               late, late == 1 ? "" : "s", FlowPilot::Coins()));
    else
        flow_.Line(fmt::format("reward {} coins paid, {} coins", reward, FlowPilot::Coins()));
    // The last screen stays until it is fully up, so that a window shows how the play ended.
    if (last) return frames([&] { return flow_.EndScreenFullyUp(); });
    return frames([&] { return flow_.LeaveEndScreen(); });
}

int PlayHeadless(const Options& options, std::ostream& out, const GameStart& start, const FrameStep& step) {
    engine::Task<> starting = start ? start() : engine::Task<>();
    std::vector<RunSummary> summaries;
    int status = 0;
    {
        HeadlessRun run(out, step);
        for (int i = 1; i <= options.runs; ++i) {
            std::optional<RunSummary> summary = run.PlayRun(options.frames, i == options.runs);
            if (!summary && run.stopped()) break;  // the window closed, or its screenshot was taken
            if (!summary) {
                std::string why = "no level loaded";
                if (starting.IsFaulted()) {
                    try {
                        starting.Result();
                    } catch (const std::exception& e) {
                        why += std::string(": ") + e.what();
                    }
                }
                out << "brambleton: " << why << "\n";
                status = 1;
                break;
            }
            out << SummaryLine(i, *summary) << "\n";
            summaries.push_back(*summary);
        }
    }
    if (options.json)
        for (const RunSummary& s : summaries) out << SummaryJson(s) << "\n";
    out.flush();
    return status;
}

void SeedRandomSources(std::uint64_t seed) {
    engine::Random::InitState(seed);
    PelkUtils::Seed(seed);
}

}  // namespace app
