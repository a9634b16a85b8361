#include "content/CoinBurstTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/PlayerStats.h"
#include "content/Scenes.h"
#include "content/ZombieTemplates.h"
#include "core/EventManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/storage/Storage.h"
#include "tests/support/StoreTest.h"
#include "vehicle/Coin.h"
#include "vehicle/CollectibleExplosion.h"
#include "vehicle/ParticlePool.h"
#include "vehicle/ProjectilePool.h"
#include "zombies/ZombiePool.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using CoinBurstTriggerTest = testing_support::StoreTest;

TEST_F(CoinBurstTriggerTest, BurstsOnceTheVehicleIsAboutToArriveAndOnlyOnce) {
    struct Case {
        const char* what;
        float start;  // vehicle's distance before the source, world units
        float speed;  // units per second toward it
        float seconds;
        bool bursts;
    };
    const Case cases[] = {
        {"standing far off", 60.0f, 0.0f, 2.0f, false},
        {"standing close by", 20.0f, 0.0f, 0.5f, true},
        {"fast, three seconds away", 100.0f, 40.0f, 0.6f, true},
        {"fast, five seconds away", 200.0f, 40.0f, 1.0f, false},
        {"slow, still outside the near distance", 40.0f, 10.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        SetUp();
        auto* templates = GameObject::Create("Templates");
        templates->SetActive(false);
        auto* coin = GameObject::Create("Coin", templates->transform())->AddComponent<Coin>();
        auto* go = GameObject::Create("Source");
        go->SetActive(false);
        go->transform()->set_position({0, 0.5f, 0});
        go->AddComponent<CollectibleExplosion>()->collectibles = {{coin, 3, 1.0f}};
        auto* crate = GameObject::Create("Crate", go->transform());
        auto* trigger = go->AddComponent<content::CoinBurstTrigger>();
        trigger->crate = crate;
        go->SetActive(true);
        auto* vehicle = GameObject::Create("Vehicle")->transform();
        vehicle->set_position({0, 0, -c.start});
        Frames(7);  // the vehicle announces itself 0.1 s into the level, after the pickups have hidden
        Managers::EventManager::Instance()->ONOnBroadcastPlayer(vehicle);
        for (int f = 0; f < static_cast<int>(c.seconds * 60.0f); ++f) {
            vehicle->set_position(vehicle->position() + Vector3{0, 0, c.speed / 60.0f});
            Frames(1);
        }
        EXPECT_EQ(trigger->HasBurst(), c.bursts);
        EXPECT_EQ(crate->activeSelf(), !c.bursts);
        EXPECT_EQ(trigger->CoinCount(), 3);
        if (!c.bursts) continue;
        trigger->Burst();  // a second burst drops nothing again
        Frames(1);
        int dropped = 0;
        for (const auto& ref : go->GetComponent<CollectibleExplosion>()->DroppingCollectibles())
            dropped += ref->transform()->parent() == nullptr;
        EXPECT_EQ(dropped, 3);
    }
}

engine::Task<> SmallPoolStart(int level) {
    content::CreatePlayerStatManager();
    ZombiePool* pool = content::CreateZombiePool();
    pool->poolSize = 8;
    co_await pool->InitializeZombiePool();
    engine::SceneManager::LoadScene(level);
}

TEST_F(CoinBurstTriggerTest, EveryLevelHasTheTurretPoolsAndCoinSourcesAlongItsWholeRoad) {
    engine::Log::set_enabled(false);  // no sound clips in the tests
    content::RegisterScenes();
    for (int level : {content::kLevelOneBuildIndex, content::kLevelTwoBuildIndex}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        engine::Runtime::Reset();
        SetUp();
        content::RegisterScenes();
        engine::Task<> start = SmallPoolStart(level);
        for (int i = 0; i < 100 && !start.IsCompleted(); ++i) Frames(1);
        ASSERT_TRUE(start.IsCompleted());
        Frames(1);  // the load happens in this frame
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), level);

        ASSERT_NE(ProjectilePool::instance.get(), nullptr);
        EXPECT_EQ(ProjectilePool::instance->gameObject()->scene(), engine::SceneManager::GetActiveScene());
        EXPECT_NE(ProjectilePool::instance->GetProjectile(ProjectileType::Basic), nullptr);
        EXPECT_NE(ProjectilePool::instance->GetProjectile(ProjectileType::Explosive), nullptr);
        EXPECT_NE(engine::FindObjectOfType<ParticlePool>(), nullptr);

        const auto* road = engine::FindObjectOfType<engine::SplineComputer>();
        ASSERT_NE(road, nullptr);
        std::vector<content::CoinBurstTrigger*> sources;
        engine::Runtime::Current().VisitActiveComponents([&](engine::Component* c) {
            if (auto* t = dynamic_cast<content::CoinBurstTrigger*>(c)) sources.push_back(t);
            return true;
        });
        EXPECT_GE(sources.size(), 24u);
        double first = 1.0, last = 0.0;
        for (const content::CoinBurstTrigger* t : sources) {
            EXPECT_NE(t->GetComponent<CollectibleExplosion>(), nullptr);
            EXPECT_FALSE(t->HasBurst());
            const double at = road->Project(t->transform()->position());
            first = std::min(first, at), last = std::max(last, at);
        }
        EXPECT_LT(first, 0.1);
        EXPECT_GT(last, 0.9);
    }
    engine::Log::set_enabled(true);
}

}  // namespace
