// The progress a purchase or the reset after a won level writes, cut by a kill or a power cut at any
// moment: the save store holds the state before the change or the state after it, never a mix.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "economy/EnumNames.h"
#include "economy/FirebaseManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "tests/economy/GarageScene.h"
#include "tests/economy/ShopFixture.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/KillHarness.h"
#include "tests/support/StoreKeys.h"

namespace economy_test {
namespace {

using testing_support::FaultyDisk;
using testing_support::ReportLine;
using testing_support::RunChild;

/// The coins and every level key, as one line: the whole of what a purchase or a reset changes.
std::string Progress() {
    std::string out = "coins " + std::to_string(engine::SaveStore::Load(ResourceManager::kTotalCoinKey, -1));
    auto add = [&out](const char* key) {
        out += std::string(" ") + key + "=" +
               (engine::SaveStore::KeyExists(key) ? std::to_string(engine::SaveStore::Load(key, -1)) : "-");
    };
    for (const auto& k : testing_support::kUpgradeKeys) add(k.key);
    for (const auto& k : testing_support::kStatKeys) add(k.key);
    return out;
}

class SavedProgressTest : public ShopTest {
protected:
    // The remote defaults made current as at start-up, but with no update thread: a child forked while
    // another thread holds a lock would wait for it forever.
    void SetUp() override {
        EconomyTest::SetUp();
        bool active = false;
        FirebaseManager::Initialize([&active](engine::DependencyStatus) {
            FirebaseManager::RemoteConfigActivateFetched([&active] { active = true; }, false);
        });
        ASSERT_TRUE(FramesUntil([&active] { return active; }));
        engine::GameAnalytics::ResetForTests();
    }

    /// A new save store on disk with `coins` and every upgrade and stat at `level` (none for 0).
    void SaveOnDisk(int coins, int level) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        ASSERT_TRUE(engine::Storage::Open(dir));
        engine::SaveStore::Save(ResourceManager::kTotalCoinKey, coins);
        if (level > 0) {
            testing_support::SaveEveryUpgradeLevel(level);
            testing_support::SaveEveryStatLevel(level);
        }
        engine::Storage::Close();
    }
    /// The progress the disk holds, read as the next launch reads it.
    std::string ProgressOnDisk() {
        EXPECT_TRUE(engine::Storage::Open(dir));
        std::string p = Progress();
        engine::Storage::Close();
        return p;
    }
    /// In a child: the stores open on the data folder and the garage's managers and scene built.
    GarageUi OpenGarage() {
        if (!engine::Storage::Open(dir)) _exit(3);
        Stats();
        Audio();
        ResourceManager::Instance();
        GarageUi ui = GarageUi::Build();
        Frames(1);
        return ui;
    }
    /// In a child: the garage left and entered again, as after a level in between.
    GarageUi ReopenGarage(const GarageUi& ui) {
        engine::Object::Destroy(ui.buttons[0].component->transform()->parent()->parent()->gameObject());
        engine::Object::Destroy(ui.rows[0].component->transform()->parent()->parent()->gameObject());
        Frames(1);
        GarageUi again = GarageUi::Build();
        Frames(1);
        return again;
    }

    /// A change made in a child: `arm` is called right before it, `done` right after it returns.
    using Change = std::function<void(const std::function<void()>& arm, const std::function<void()>& done)>;
    struct Landings {
        int before = 0, after = 0;
    };
    /// Makes the change in a child cut at its first sync, then its second, and so on until one runs
    /// through, each time from the state `prepare` writes. After each cut the disk must hold `before`
    /// or what the change leaves when nothing cuts it. Counts the cuts that left each.
    Landings CutAtEverySync(FaultyDisk::Cut cut, const std::function<void()>& prepare, const Change& change) {
        Landings landed;
        prepare();
        const std::string before = ProgressOnDisk();
        const testing_support::ChildEnd uncut =
            RunChild([&](int fd) { change([] {}, [&] { ReportLine(fd, Progress()); }); });
        EXPECT_TRUE(uncut.exitedCleanly);
        EXPECT_EQ(uncut.lines.size(), 1u);
        if (uncut.lines.size() != 1) return landed;
        const std::string after = uncut.lines[0];
        EXPECT_NE(after, before);
        EXPECT_EQ(ProgressOnDisk(), after);
        bool ranThrough = false;
        for (int n = 1; !ranThrough && n < 60; ++n) {
            SCOPED_TRACE("cut at sync " + std::to_string(n));
            prepare();
            const testing_support::ChildEnd end = RunChild(
                [&](int fd) { change([&] { disk.CutAtSync(n, cut); }, [&] { ReportLine(fd, "done"); }); });
            ranThrough = end.exitedCleanly;
            EXPECT_TRUE(end.killed || ranThrough);
            const std::string onDisk = ProgressOnDisk();
            if (!end.lines.empty())
                EXPECT_EQ(onDisk, after) << "the change had returned";
            else
                EXPECT_TRUE(onDisk == before || onDisk == after)
                    << "before: " << before << "\nafter:  " << after << "\ndisk:   " << onDisk;
            landed.before += onDisk == before;
            landed.after += onDisk == after;
        }
        EXPECT_TRUE(ranThrough) << "a cut past the last sync lets the change run through";
        return landed;
    }

    FaultyDisk disk;
};

struct CutCase {
    const char* name;
    FaultyDisk::Cut cut;
};
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}
const CutCase kCuts[] = {{"Kill", FaultyDisk::Cut::Kill}, {"PowerCut", FaultyDisk::Cut::PowerCut}};

class CutResetTest : public SavedProgressTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutResetTest, TheResetAfterAWonLevelLeavesEveryLevelOrNone) {
    SaveOnDisk(500, 3);
    EXPECT_EQ(ProgressOnDisk(),
              "coins 500 UpgradeProgressEngine=3 UpgradeProgressDurability=3 UpgradeProgressShield=3 "
              "UpgradeProgressGasTank=3 UpgradeProgressWeapon=3 StatHealth=3 StatShield=3 StatGas=3 "
              "StatAcceleration=3 StatTopSpeed=3 StatHandling=3");
    const Landings landed = CutAtEverySync(
        GetParam().cut, [&] { SaveOnDisk(500, 3); },
        [&](const std::function<void()>& arm, const std::function<void()>& done) {
            if (!engine::Storage::Open(dir)) _exit(3);
            PlayerStatManager* stats = Stats();
            arm();
            stats->ResetAllStats();
            done();
        });
    RecordProperty("cuts_before", landed.before);
    RecordProperty("cuts_after", landed.after);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutResetTest, ::testing::ValuesIn(kCuts),
                         [](const auto& param) { return std::string(param.param.name); });

class CutPurchaseTest : public SavedProgressTest,
                        public ::testing::WithParamInterface<std::tuple<UpgradeType, CutCase>> {};

TEST_P(CutPurchaseTest, APurchaseSpendsTheCoinsOnlyWithTheLevelsTheyBuy) {
    const auto& [upgrade, cut] = GetParam();
    const auto index = static_cast<std::size_t>(upgrade);
    const Landings landed = CutAtEverySync(
        cut.cut, [&] { SaveOnDisk(1000, 2); },
        [&](const std::function<void()>& arm, const std::function<void()>& done) {
            GarageUi ui = OpenGarage();
            arm();
            ui.buttons[index].button->Click();
            done();
        });
    RecordProperty("cuts_before", landed.before);
    RecordProperty("cuts_after", landed.after);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutPurchaseTest,
                         ::testing::Combine(::testing::ValuesIn(kAllUpgrades), ::testing::ValuesIn(kCuts)),
                         [](const auto& param) {
                             return economy::NameOf(std::get<0>(param.param)) + std::get<1>(param.param).name;
                         });

// Purchases and resets, one after another as a player would make them, killed at random moments: the
// disk holds the state after the last change that returned or after the one in flight.
TEST_F(SavedProgressTest, PurchasesAndResetsKilledAtRandomPointsLeaveAStateThePlayerReached) {
    constexpr int kChanges = 48;
    constexpr int kTrials = 60;
    // Five purchases, then the reset and a new visit to the garage, again and again.
    auto play = [&](int fd) {
        GarageUi ui = OpenGarage();
        ReportLine(fd, Progress());
        for (int i = 0; i < kChanges; ++i) {
            if (i % 6 == 5) {
                PlayerStatManager::Instance()->ResetAllStats();
                ui = ReopenGarage(ui);
            } else {
                ui.buttons[static_cast<std::size_t>(i % 6)].button->Click();
            }
            ReportLine(fd, Progress());
        }
    };
    SaveOnDisk(100000, 0);
    const auto start = std::chrono::steady_clock::now();
    const testing_support::ChildEnd uncut = RunChild(play);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(uncut.exitedCleanly);
    const std::vector<std::string>& reached = uncut.lines;  // before the first change, then after each
    ASSERT_EQ(reached.size(), static_cast<std::size_t>(kChanges + 1));
    ASSERT_EQ(ProgressOnDisk(), reached.back());

    std::mt19937 random(20261228);
    std::uniform_int_distribution<useconds_t> delay(0, static_cast<useconds_t>(took.count()));
    int midChange = 0, inFlightLanded = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        SaveOnDisk(100000, 0);
        const testing_support::ChildEnd end = RunChild(play, delay(random));
        const std::string onDisk = ProgressOnDisk();
        // Lines seen: the states the child had reached; the next one may have landed without its line.
        const std::size_t seen = end.lines.size();
        const std::size_t last = seen == 0 ? 0 : seen - 1;
        const bool ok = onDisk == reached[last] || (last + 1 < reached.size() && onDisk == reached[last + 1]);
        EXPECT_TRUE(ok) << "after " << last << " changes the disk holds\n  " << onDisk;
        midChange += end.killed && seen > 0 && seen <= static_cast<std::size_t>(kChanges);
        inFlightLanded += onDisk != reached[last];
        EXPECT_TRUE(end.killed || end.exitedCleanly);
    }
    RecordProperty("kills_between_first_and_last_change", midChange);
    RecordProperty("changes_in_flight_that_landed", inFlightLanded);
}

}  // namespace
}  // namespace economy_test
