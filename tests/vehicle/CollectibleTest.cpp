#include "vehicle/Collectible.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/EventManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/TrailRenderer.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Coin.h"
#include "vehicle/CollectibleExplosion.h"
#include "vehicle/Experience.h"

namespace vehicle_test {
namespace {

using namespace engine;

class CollectibleTest : public testing_support::EngineTest {
public:
    void CountCoinEvent(int amount, bool isIncrement) {
        coinEvents.push_back(isIncrement ? amount : -amount);
    }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        Storage::Close();
        Random::InitState(3);
        hub = Managers::EventManager::Instance();
        hub->OnSetCurrentCoin.Subscribe<&CollectibleTest::CountCoinEvent>(this);
        wallet = ResourceManager::Instance();
        startCoins = wallet->GetCurrentCoin();
        vehicle = GameObject::Create("Vehicle")->transform();
        templates = GameObject::Create("Templates");
        templates->SetActive(false);
    }
    void TearDown() override {
        Storage::Close();
        EngineTest::TearDown();
    }

    template <class T>
    T* Template() {
        auto* go = GameObject::Create("Pickup", templates->transform());
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        GameObject::Create("Trail", go->transform())->AddComponent<TrailRenderer>();
        return go->AddComponent<T>();
    }

    /// A source at `at` with `entries`, started, with the vehicle announced as the level does.
    CollectibleExplosion* Source(Vector3 at, std::vector<CollectibleData> entries) {
        auto* go = GameObject::Create("Source");
        go->SetActive(false);
        go->transform()->set_position(at);
        auto* source = go->AddComponent<CollectibleExplosion>();
        source->collectibles = std::move(entries);
        go->SetActive(true);
        Frames(6);  // 0.1 s: the pickups hid themselves after 0.05 s
        hub->ONOnBroadcastPlayer(vehicle);
        return source;
    }

    template <class T>
    std::vector<T*> Pickups(const CollectibleExplosion* source) {
        std::vector<T*> out;
        for (const auto& ref : source->DroppingCollectibles())
            if (auto* p = dynamic_cast<T*>(ref.get())) out.push_back(p);
        return out;
    }

    /// Runs frames until the time `seconds` after now.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Managers::EventManager* hub = nullptr;
    ResourceManager* wallet = nullptr;
    int startCoins = 0;
    std::vector<int> coinEvents;
    Transform* vehicle = nullptr;
    GameObject* templates = nullptr;
};

TEST_F(CollectibleTest, EachEntryRollsOnceForAllItsCopies) {
    Coin* coin = Template<Coin>();
    Experience* gem = Template<Experience>();
    struct Case {
        std::vector<CollectibleData> entries;
        int coins, gems;
    };
    const Case cases[] = {
        {{{coin, 3, 1.0f}, {gem, 2, 1.0f}}, 3, 2},
        {{{coin, 4, 0.0f}, {gem, 5, 0.0f}}, 0, 0},  // every roll fails
        {{{coin, 2, 1.0f}, {coin, 7, 0.0f}, {coin, 1, 1.0f}}, 3, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        CollectibleExplosion* source = Source({0, 0, 30}, c.entries);
        EXPECT_EQ(Pickups<Coin>(source).size(), static_cast<std::size_t>(c.coins));
        EXPECT_EQ(Pickups<Experience>(source).size(), static_cast<std::size_t>(c.gems));
        for (Collectible* p : Pickups<Collectible>(source)) {
            EXPECT_FALSE(p->gameObject()->activeSelf()) << "hidden until the drop";
            EXPECT_EQ(p->transform()->parent(), source->transform());
            EXPECT_EQ(p->transform()->localScale(), Vector3::zero());
            EXPECT_FALSE(p->GetComponent<Collider>()->enabled());
        }
    }
    // Half-odds entries come out all together or not at all.
    for (int i = 0; i < 20; ++i) {
        const std::size_t n = Pickups<Coin>(Source({0, 0, 30}, {{coin, 4, 0.5f}})).size();
        EXPECT_TRUE(n == 0 || n == 4) << n;
    }
}

TEST_F(CollectibleTest, ASourceThatRolledNothingDropsNothingAndUndroppedCoinsNeverPay) {
    Coin* coin = Template<Coin>();
    CollectibleExplosion* empty = Source({0, 0, 3}, {{coin, 5, 0.0f}});
    empty->DropCollectibles();
    CollectibleExplosion* kept = Source({0, 0, 3}, {{coin, 2, 1.0f}});  // never dropped
    Seconds(6.0f);
    for (Coin* c : Pickups<Coin>(kept)) EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(wallet->GetCurrentCoin(), startCoins);
    EXPECT_TRUE(coinEvents.empty());
}

TEST_F(CollectibleTest, ACoinArcsSpinsHopsFliesAndPaysExactlyOne) {
    Coin* coin = Template<Coin>();
    vehicle->set_position({0, 0, 40});
    CollectibleExplosion* source = Source({0, 0.5f, 0}, {{coin, 1, 1.0f}});
    Coin* c = Pickups<Coin>(source).at(0);
    source->DropCollectibles();
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_TRUE(c->transform()->GetChild(0)->gameObject()->GetComponent<TrailRenderer>()->emitting);

    Seconds(0.25f);
    EXPECT_GT(c->transform()->position().y, 1.4f) << "half way up the arc toward height 2";
    EXPECT_FALSE(c->IsRotating());
    Seconds(0.3f);  // 0.55 s
    EXPECT_EQ(c->transform()->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(c->IsRotating());
    EXPECT_TRUE(c->GetComponent<Collider>()->enabled());
    const Vector3 landed = c->transform()->position();
    EXPECT_NEAR(landed.y, 1.0f, 1e-3f);  // half a unit above where it started
    EXPECT_LE(std::abs(landed.x), 1.5f);
    EXPECT_LE(std::abs(landed.z), 1.5f);
    Seconds(1.9f);  // 2.45 s
    EXPECT_FALSE(c->IsDraggingToPlayer());
    EXPECT_NEAR(c->transform()->position().y, landed.y, 1e-3f);
    Seconds(0.2f);  // 2.65 s: hopped, flying
    EXPECT_TRUE(c->IsDraggingToPlayer());
    EXPECT_GT(c->transform()->position().z, landed.z + 0.2f);
    EXPECT_EQ(wallet->GetCurrentCoin(), startCoins);

    Seconds(1.5f);  // about 40 units at 35 a second
    EXPECT_TRUE(c->IsCollected());
    EXPECT_EQ(wallet->GetCurrentCoin(), startCoins + 1);
    EXPECT_EQ(coinEvents, std::vector<int>{1});
    EXPECT_EQ(c->transform()->localScale(), Vector3::zero());
    EXPECT_FALSE(c->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(c->gameObject()->activeSelf());

    // Standing on it, or collecting it again, pays nothing more.
    vehicle->set_position(c->transform()->position() - Vector3::up());
    Seconds(1.0f);
    c->GetCollected();
    EXPECT_EQ(wallet->GetCurrentCoin(), startCoins + 1);
    EXPECT_EQ(coinEvents.size(), 1u);
}

TEST_F(CollectibleTest, ExperienceLandsAndStaysWithoutReward) {
    Experience* gem = Template<Experience>();
    CollectibleExplosion* source = Source({0, 0.5f, 0}, {{gem, 1, 1.0f}});
    Experience* e = Pickups<Experience>(source).at(0);
    source->DropCollectibles();
    Seconds(0.6f);
    const Vector3 landed = e->transform()->position();
    vehicle->set_position(landed);
    Seconds(5.0f);
    EXPECT_EQ(e->transform()->position(), landed);
    EXPECT_FALSE(e->IsCollected());
    EXPECT_EQ(wallet->GetCurrentCoin(), startCoins);
}

TEST_F(CollectibleTest, ADropFromAboveTheArcHeightDipsThroughIt) {
    Experience* gem = Template<Experience>();
    CollectibleExplosion* source = Source({0, 5, 0}, {{gem, 1, 1.0f}});
    Experience* e = Pickups<Experience>(source).at(0);
    source->DropCollectibles();
    float lowest = 5.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lowest = std::min(lowest, e->transform()->position().y);
    }
    EXPECT_LT(lowest, 3.0f);
    EXPECT_NEAR(e->transform()->position().y, 5.5f, 1e-3f);
}

}  // namespace
}  // namespace vehicle_test
