#pragma once
// The readable record of one run of a level, written as it happens: the level's start, every kill and how
// it came, each hit and what dealt it with the shield and health left, the gas at each tenth of the tank,
// the route share at each tenth, and the end of the run and why. It only listens to the hub and reads
// public state.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ArsenalMarks.h"
#include "platform/core/Object.h"

namespace engine {
class SplineProjector;
}
class PlayerHealth;
class ZombieController;

namespace app {

/// How a run ended. Names as in the JSON summary.
enum class Outcome { Unfinished, OutOfGas, OutOfLife, Success };
/// "unfinished", "out_of_gas", "out_of_life", "success".
std::string_view ToString(Outcome outcome);

/// What a run came to.
struct RunSummary {
    Outcome outcome = Outcome::Unfinished;
    double route = 0.0;    // share of the route covered, 0..1
    int kills = 0;         // zombies killed in the level
    int damage = 0;        // damage the vehicle was dealt while the run went on
    float gasLeft = 0.0f;  // gas units left in the tank
    int frames = 0;        // frames of the level played
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int level = 0;           // build index of the level played
    int coins = 0;           // the wallet after the run's reward
    int turretKills = 0;     // of the kills, those by the turrets' shots
    int coinsCollected = 0;  // coins that reached the vehicle
};

/// The summary as one line of text, and as one JSON object on one line (no newline at the end).
std::string SummaryLine(int run, const RunSummary& summary);
std::string SummaryJson(const RunSummary& summary);

class Timeline {
public:
    explicit Timeline(std::ostream& out) : out_(out) {}
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    /// A new run of level `buildIndex`, whose scene has just been built (its components have not started):
    /// listens to the hub from here and writes the start line with the stats the vehicle will read.
    void Begin(int buildIndex);
    /// Once the level's components have started: listens to the hits as well. The vehicle's health
    /// subscribes when it starts, so listening after it shows each hit's health and shield as it left them.
    void ListenToHits();
    /// At the end of each frame of the run: the kill and route marks reached in the frame.
    void AfterFrame();
    /// Ends the run where it stands, unfinished, unless it has ended already; `why` goes on the end line.
    void Stop(std::string_view why = "the frame limit is reached");

    bool begun() const { return begun_; }
    bool ended() const { return ended_; }
    /// Frames of the run so far, the one Begin came in counted.
    int frames() const;
    /// The run so far; frames and times are counted from Begin.
    RunSummary Summary() const;

    // Hub handlers.
    void OnLevelStart();
    void OnSetTotalZombie(int count);
    void OnPlayerTakeDamage(int damage);
    void OnZombieDeath();
    void OnHeartDecrease();
    void OnCloseMoveTutorial();
    void OnSpendGas(float gas);
    void OnOutOfGas();
    void OnOutOfLife();
    void OnLevelEnd(bool isSuccess);
    void OnSetPlayerProjector(engine::SplineProjector* projector);
    void OnSetDestinationProjector(engine::SplineProjector* projector);

private:
    void Line(std::string_view text);
    void End(Outcome outcome, std::string_view why);
    void Unsubscribe();
    void UpdateRoute();
    void Marks();
    /// The zombie whose death is being raised: the one dead zombie not reported yet (nullptr if none).
    const ZombieController* NewlyDead();
    /// Drops the marks of zombies back in the pool or alive again.
    void ForgetPooledDeaths();

    std::ostream& out_;
    bool subscribed_ = false, hitsSubscribed_ = false;
    bool begun_ = false, ended_ = false;
    int buildIndex_ = 0;
    int startFrame_ = 0;
    double startTime_ = 0.0;
    int endFrame_ = 0;
    double endTime_ = 0.0;

    Outcome outcome_ = Outcome::Unfinished;
    float totalGas_ = 0.0f, gas_ = 0.0f;  // mirrors the gauge: the tank minus every spend
    bool tankEmpty_ = false;
    int damage_ = 0;
    int kills_ = 0;
    engine::Ref<PlayerHealth> health_;
    engine::Ref<engine::SplineProjector> playerProjector_, destinationProjector_;
    float totalRoute_ = 0.0f;  // percent points from the vehicle's start to the destination
    double route_ = 0.0;
    int nextGasMark_ = 9, nextRouteMark_ = 1;
    int killsSeen_ = 0;
    bool crushHitDue_ = false;        // a zombie was just run over: the next hit is its crush damage
    std::vector<char> reportedDead_;  // by pool index: zombies whose current death was written
    ArsenalMarks arsenal_;
};

}  // namespace app
