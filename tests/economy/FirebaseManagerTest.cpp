/*
 * Follows remote values from a published JSON text to the getters the game reads. StartUp from the
 * fixture initialises the manager, activates what was fetched and runs frames until the completion
 * event arrives; the getters then convert each value, or keep the default if it is refused. Other
 * tests drive the same path by hand to pin down which thread and which frame the callbacks run in.
 * Manager and client are shared by the whole process, so a test that publishes several texts has
 * to reset both in between.
 */
#include "economy/FirebaseManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "EconomyFixture.h"
#include "platform/sdk/AppAnalytics.h"
#include "platform/tasks/Dispatcher.h"

using economy_test::EconomyTest;
using engine::DependencyStatus;

namespace {

class FirebaseManagerTest : public EconomyTest {};

// A snapshot of all nine getters. It is filled by position, so the members, the calls in Read and
// the expected lists in the tests below must keep the same order.
struct Getters {
    int startingCoin;
    float zombieReward, distanceReward;
    int health, shield, gas, engine, weapon;
    float multiplier;
    static Getters Read() {
        return {FirebaseManager::GetStartingCoin(),    FirebaseManager::GetZombieReward(),
                FirebaseManager::GetDistanceReward(),  FirebaseManager::GetHealthBasePrice(),
                FirebaseManager::GetShieldBasePrice(), FirebaseManager::GetGasBasePrice(),
                FirebaseManager::GetEngineBasePrice(), FirebaseManager::GetWeaponBasePrice(),
                FirebaseManager::GetPriceMultiplier()};
    }
};

TEST_F(FirebaseManagerTest, WithoutAPublishedFileTheGettersGiveTheDefaults) {
    // Before start-up has handed the defaults to the client, the game's own values hold all the same.
    const Getters early = Getters::Read();
    EXPECT_EQ(early.startingCoin, 20);
    EXPECT_EQ(early.engine, 30);
    EXPECT_EQ(early.multiplier, 1.75f);
    // Written as the same division the getter's result stands for, since EXPECT_EQ on floats asks
    // for the exact value.
    EXPECT_EQ(early.distanceReward, 25.0f / 1000.0f);
    // Reading before start-up is a normal case and must not leave a log line.
    EXPECT_TRUE(Log().empty());
    StartUp();
    Getters g = Getters::Read();
    EXPECT_EQ(g.startingCoin, 20);
    EXPECT_EQ(g.zombieReward, 0.5f);
    EXPECT_EQ(g.distanceReward, 25.0f / 1000.0f);
    EXPECT_EQ(g.health, 60);
    EXPECT_EQ(g.shield, 50);
    EXPECT_EQ(g.gas, 40);
    EXPECT_EQ(g.engine, 30);
    EXPECT_EQ(g.weapon, 70);
    EXPECT_EQ(g.multiplier, 1.75f);
    // The event also arrives when there is no file to fetch, and just once; StartUp would
    // otherwise wait until its frames ran out.
    EXPECT_EQ(fetchComplete, 1);
}

// Published values as a careless or hostile publisher may set them: every one is saturated into 32
// bits, and one outside what makes sense for its key is refused with one line, its default kept.
TEST_F(FirebaseManagerTest, RemoteValuesAreSaturatedTo32BitsAndRefusedOutsideTheirRange) {
    // Rewards and the multiplier are published as whole numbers and scaled on reading:
    // ZombieReward 12 gives 12 / 10 = 1.2, DistanceReward 7 gives 7 / 1000, CostMultiplier 101
    // gives 1.01. Saturation comes before scaling, so 1e300 as ZombieReward reads as the largest
    // int divided by 10.
    constexpr int kMax = INT_MAX;
    struct Case {
        const char* json;
        Getters expected;
        int refusals;  // log lines
    };
    // The limits differ by key. A base price of 0 is accepted, but a multiplier of 100 is refused
    // while 101 passes, so accepted prices grow from level to level. A refused key does not affect
    // the others in the same text.
    const Case cases[] = {
        {R"({"ZombieReward": 12, "CostMultiplier": 200})",
         {20, 12.0f / 10.0f, 0.025f, 60, 50, 40, 30, 70, 2.0f},
         0},
        {R"({"HealthBasePrice": 61, "ShieldBasePrice": 51, "GasBasePrice": 41, "WeaponBasePrice": 71,
             "ZombieReward": 3, "DistanceReward": 7, "EngineBasePrice": 0, "CostMultiplier": 101})",
         {20, 3.0f / 10.0f, 7.0f / 1000.0f, 61, 51, 41, 0, 71, 1.01f},
         0},
        // Beyond 32 bits: the largest int, never the low bits (2^31 would be negative, 2^32 + 25 would be
        // 25).
        {R"({"Starting_Coin": 2147483648, "EngineBasePrice": 4294967321, "DistanceReward": 33.0})",
         {kMax, 0.5f, 33.0f / 1000.0f, 60, 50, 40, kMax, 70, 1.75f},
         0},
        {R"({"Starting_Coin": 1e308, "HealthBasePrice": 9223372036854775807, "GasBasePrice": 18446744073709551615,
             "ZombieReward": 1e300, "DistanceReward": 1e308, "CostMultiplier": 2147483647})",
         {kMax, static_cast<float>(kMax) / 10.0f, static_cast<float>(kMax) / 1000.0f, kMax, 50, kMax, 30, 70,
          static_cast<float>(kMax) / 100.0f},
         0},
        // Below what makes sense: refused, the built-in value kept.
        {R"({"Starting_Coin": -5, "ZombieReward": -5, "DistanceReward": -25.0})",
         {20, 0.5f, 0.025f, 60, 50, 40, 30, 70, 1.75f},
         3},
        {R"({"Starting_Coin": -2147483649, "WeaponBasePrice": -1e308, "EngineBasePrice": -30, "CostMultiplier": -175})",
         {20, 0.5f, 0.025f, 60, 50, 40, 30, 70, 1.75f},
         4},
        {R"({"CostMultiplier": 0})", {20, 0.5f, 0.025f, 60, 50, 40, 30, 70, 1.75f}, 1},
        {R"({"CostMultiplier": 100})", {20, 0.5f, 0.025f, 60, 50, 40, 30, 70, 1.75f}, 1},
        {R"({"CostMultiplier": 99.9})", {20, 0.5f, 0.025f, 60, 50, 40, 30, 70, 1.75f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Both resets come before Publish, so that no value or source file from the previous case
        // is left when StartUp fetches again.
        FirebaseManager::ResetState();
        engine::RemoteConfig::DefaultInstance().Reset();
        Publish(c.json);
        StartUp();
        // Refusals are logged when a getter reads the value. Clearing after StartUp leaves just
        // the lines of the two reads below to be counted.
        ClearLog();
        Getters g = Getters::Read();
        (void)Getters::Read();  // a second read logs nothing more
        EXPECT_EQ(g.startingCoin, c.expected.startingCoin);
        EXPECT_EQ(g.zombieReward, c.expected.zombieReward);
        EXPECT_EQ(g.distanceReward, c.expected.distanceReward);
        EXPECT_EQ(g.health, c.expected.health);
        EXPECT_EQ(g.shield, c.expected.shield);
        EXPECT_EQ(g.gas, c.expected.gas);
        EXPECT_EQ(g.engine, c.expected.engine);
        EXPECT_EQ(g.weapon, c.expected.weapon);
        EXPECT_EQ(g.multiplier, c.expected.multiplier);
        auto lines = Log();
        // The count covers both reads, so a refusal logged again on the second one would show up
        // here as a surplus line.
        EXPECT_EQ(static_cast<int>(lines.size()), c.refusals);
        for (const auto& l : lines) EXPECT_NE(l.find("refused"), std::string::npos) << l;
    }
}

// Text where a number belongs costs that key its value but not the rest of the file: Starting_Coin
// still reads 44. The log is not cleared after StartUp, so the single line may come from start-up
// or from the getter.
TEST_F(FirebaseManagerTest, ABadPublishedKeyKeepsItsDefaultWithOneLogLine) {
    Publish(R"({"ZombieReward": "many", "Starting_Coin": 44})");
    StartUp();
    EXPECT_EQ(FirebaseManager::GetZombieReward(), 0.5f);
    EXPECT_EQ(FirebaseManager::GetStartingCoin(), 44);
    int lines = 0;
    for (const auto& l : Log()) lines += l.find("\"ZombieReward\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(FirebaseManagerTest, CompletionsRunOnTheMainThreadInTheFrameLoop) {
    std::vector<std::string> order;
    bool inCall = false;
    // Each completion passes through here. The flag inCall is true while a call that takes a
    // callback is still running, so a callback run in place is caught, and the list records the
    // order.
    auto note = [&](const char* what) {
        EXPECT_TRUE(engine::MainThreadDispatcher::IsMainThread()) << what;
        EXPECT_FALSE(inCall) << what << " ran inside the call that asked for it";
        order.emplace_back(what);
    };
    Managers::EventManager::Instance()
        ->ONRemoteConfigFetchComplete.Subscribe<&EconomyTest::CountFetchComplete>(this);
    inCall = true;
    FirebaseManager::Initialize([&](DependencyStatus status) {
        EXPECT_EQ(status, DependencyStatus::Available);
        note("initialized");
        // The flag is raised again around the nested call, because the activation callback must
        // also wait for a later frame.
        inCall = true;
        FirebaseManager::RemoteConfigActivateFetched(
            [&] {
                note("activated");
                FirebaseManager::SetMaxValues();
            },
            false);
        inCall = false;
    });
    inCall = false;
    // The callbacks hold references to locals of this test, so it has to wait for them before it
    // goes on.
    ASSERT_TRUE(FramesUntil([&] { return fetchComplete > 0; }));
    EXPECT_EQ(order, (std::vector<std::string>{"initialized", "activated"}));
    // The cached fetch that SetMaxValues starts also ends on the main thread.
    auto task = FirebaseManager::FetchDataAsync();
    // No frame has run since the call, so a task that is already complete here would have been
    // finished inside FetchDataAsync.
    EXPECT_FALSE(task.IsCompleted()) << "handed over, not completed in place";
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
}

// Two calls made before the check has finished are both kept and run in the order they were made.
// Once the check is done, a further call runs its callback before returning, so callers must be
// ready for both timings.
TEST_F(FirebaseManagerTest, InitializeAfterTheCheckRunsAtOnceAndEarlyCallsShareOneCompletion) {
    std::vector<int> calls;
    FirebaseManager::Initialize([&](DependencyStatus) { calls.push_back(1); });
    FirebaseManager::Initialize([&](DependencyStatus) { calls.push_back(2); });
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
    // The wait above stops as soon as the list is filled. These extra frames give a second
    // completion time to run the callbacks again, which would make the list longer.
    Frames(20);  // the second check completes too and finds nothing to run
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    FirebaseManager::Initialize([&](DependencyStatus) { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(FirebaseManagerTest, ARealTimeUpdateIsActivatedAndReadAfresh) {
    Publish(R"({"ZombieReward": 5})");
    StartUp();
    EXPECT_EQ(FirebaseManager::GetZombieReward(), 0.5f);
    // The new text must be in place before the signal, since the signal is what makes the client
    // fetch it. The test starts no fetch itself; 12 then reads as 12 / 10 = 1.2.
    Publish(R"({"ZombieReward": 12})");
    engine::RemoteConfig::DefaultInstance().SignalUpdate();
    EXPECT_TRUE(FramesUntil([] { return FirebaseManager::GetZombieReward() == 1.2f; }));
}

TEST_F(FirebaseManagerTest, TheCachedFetchActivatesValuesPublishedAfterStartUp) {
    StartUp();  // no file: the start-up fetch fails
    Publish(R"({"CostMultiplier": 250})");
    // The wall clock stands still unless a test moves it, so real time spent in the frame loop
    // does not bring the next fetch closer.
    AdvanceClock(6);  // past the minimum fetch interval
    auto task = FirebaseManager::FetchDataAsync();
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    // The value gets a wait of its own, because the activation may come some frames after the task
    // has completed. 250 reads as 250 / 100 = 2.5.
    EXPECT_TRUE(FramesUntil([] { return FirebaseManager::GetPriceMultiplier() == 2.5f; }));
}

// An empty optional takes the user id away again instead of leaving the earlier one in place.
TEST_F(FirebaseManagerTest, SetUserIdReachesAppAnalytics) {
    FirebaseManager::SetUserId("abc");
    EXPECT_EQ(engine::AppAnalytics::UserId(), "abc");
    FirebaseManager::SetUserId(std::nullopt);
    EXPECT_EQ(engine::AppAnalytics::UserId(), std::nullopt);
}

}  // namespace
