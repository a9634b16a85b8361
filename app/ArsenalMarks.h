#pragma once
// The timeline's view of the vehicle's arsenal: every tenth zombie the turrets kill, each coin source that
// bursts, and the coins that reached the vehicle. It reads counters and the sources' state only.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace content {
class CoinBurstTrigger;
}

namespace app {

class ArsenalMarks {
public:
    using LineOut = std::function<void(std::string_view)>;

    /// The run starts: counting from here.
    void Begin();
    /// Once the level's components have started: the coin sources to watch.
    void FindSources();
    /// Writes the marks reached since the last call.
    void Marks(const LineOut& line);
    /// The end of the run: the coins collected, when the level has coin sources. Counts stop here.
    void End(const LineOut& line);

    int turretKills() const;
    int coinsCollected() const;

private:
    struct Source {
        engine::Ref<content::CoinBurstTrigger> trigger;
        int index = 0;
        bool seen = false;
    };
    int killsAtStart_ = 0, coinsAtStart_ = 0;
    int kills_ = 0, coins_ = 0;
    bool ended_ = false;
    int nextKillMark_ = 10;
    std::vector<Source> sources_;
};

}  // namespace app
