#include "ui/CoinCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Widgets.h"
#include "tests/economy/ShopFixture.h"

namespace {

using engine::GameObject;

/// A counter laid out as it reads itself: child 0 with the label and the particles, child 1 a button.
struct CounterScene {
    CoinCounter* counter = nullptr;
    engine::Text* label = nullptr;
    engine::UIParticle* particles = nullptr;
    engine::Button* button = nullptr;

    static CounterScene Build(bool onEndScreen) {
        CounterScene s;
        auto* root = GameObject::Create("CoinCounter");
        auto* box = GameObject::Create("Box", root->transform());
        s.label = GameObject::Create("Number", box->transform())->AddComponent<engine::Text>();
        s.particles = GameObject::Create("Coins", box->transform())->AddComponent<engine::UIParticle>();
        s.button = GameObject::Create("AdButton", root->transform())->AddComponent<engine::Button>();
        s.counter = root->AddComponent<CoinCounter>();
        s.counter->isOnEndScreen = onEndScreen;
        return s;
    }
};

class CoinCounterTest : public economy_test::ShopTest {
protected:
    struct Change {
        float at;  // seconds after the wallet changed
        std::string text;
    };
    /// Runs `seconds` of 1/60 s frames and notes each new text of the label.
    std::vector<Change> Watch(const CounterScene& s, float seconds) {
        std::vector<Change> out;
        std::string last = s.label->text;
        const float dt = 1.0f / 60.0f;
        for (int i = 1; i * dt <= seconds; ++i) {
            Frames(1, dt);
            if (s.label->text != last) out.push_back({i * dt, last = s.label->text});
        }
        return out;
    }
};

TEST_F(CoinCounterTest, TheHudCopyKeepsTheTotalTheLevelStartedWith) {
    ResourceManager* wallet = Wallet(120);
    CounterScene s = CounterScene::Build(false);
    Frames(1);
    EXPECT_EQ(s.label->text, "120");
    EXPECT_EQ(s.button->onClick.listenerCount(), 1);
    wallet->AddCoin(1);
    wallet->SpendCoin(30);
    EXPECT_TRUE(Watch(s, 2.0f).empty());
    EXPECT_FALSE(s.particles->isPlaying());
}

TEST_F(CoinCounterTest, AnIncreasePlaysTheCoinsPausesThenCountsUpOverAQuarterSecond) {
    ResourceManager* wallet = Wallet(120);
    CounterScene s = CounterScene::Build(true);
    Frames(1);
    wallet->AddCoin(40);
    EXPECT_TRUE(s.particles->isPlaying());
    const std::vector<Change> changes = Watch(s, 2.5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_GE(changes.front().at, 1.5f) << "nothing moves during the pause";
    EXPECT_LE(changes.back().at, 1.5f + 0.25f + 3.0f / 60.0f);
    EXPECT_GT(changes.size(), 5u) << "counts through the values in between";
    int previous = 120;
    for (const Change& c : changes) {
        EXPECT_GE(std::stoi(c.text), previous);
        previous = std::stoi(c.text);
    }
    EXPECT_EQ(s.label->text, "160");
}

TEST_F(CoinCounterTest, ADecreaseCountsDownAtOnceWithoutCoinsOrPause) {
    ResourceManager* wallet = Wallet(160);
    CounterScene s = CounterScene::Build(true);
    Frames(1);
    wallet->SpendCoin(30);
    EXPECT_FALSE(s.particles->isPlaying());
    const std::vector<Change> changes = Watch(s, 1.0f);
    ASSERT_FALSE(changes.empty());
    EXPECT_LE(changes.front().at, 2.0f / 60.0f);
    EXPECT_LE(changes.back().at, 0.25f + 3.0f / 60.0f);
    EXPECT_EQ(s.label->text, "130");
}

TEST_F(CoinCounterTest, OverlappingChangesEndOnTheWalletsTotal) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct WalletChange {
        int afterFrames;  // since the previous change
        int amount;       // > 0 added, < 0 spent
    };
    struct Case {
        const char* what;
        int start;
        std::vector<WalletChange> changes;
    };
    const Case cases[] = {
        {"two quick coins", 120, {{0, 1}, {30, 1}}},
        {"coins landing, then the reward during their pause", 69, {{0, 1}, {20, 1}, {20, 1}, {10, 14}}},
        {"the reward, then a coin during its pause", 261, {{0, 50}, {40, 1}, {30, 1}}},
        {"two quick purchases", 160, {{0, -30}, {1, -50}}},
        {"a purchase, then a coin before it settled", 160, {{0, -30}, {5, 1}}},
        {"a coin at the top of the range", kMax, {{0, 1}, {10, 1}}},
        {"a purchase of more than the total", 20, {{0, -30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        ResourceManager* wallet = Wallet(c.start);
        CounterScene s = CounterScene::Build(true);
        Frames(1);
        for (const WalletChange& change : c.changes) {
            Frames(change.afterFrames);
            if (change.amount > 0)
                wallet->AddCoin(change.amount);
            else
                wallet->SpendCoin(-change.amount);
        }
        Frames(4 * 60);  // every count has ended
        EXPECT_EQ(s.label->text, std::to_string(wallet->GetCurrentCoin()));
    }
}

}  // namespace
