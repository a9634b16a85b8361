#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavigationFixture.h"
#include "platform/navigation/detail/NavigationWorld.h"

namespace nav_test {

TEST_F(NavigationTest, AgentWalksAroundAWallToItsDestinationAndReportsTheDistanceLeft) {
    LoadWalledField();
    auto* agent = Agent({0, 0, -8});
    const Vector3 goal{0, 0, 8};
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(1);
    ASSERT_FALSE(agent->pathPending());
    // Straight through would be 16; around either end of the wall it is about 30.
    const float around = NavMesh::PathLength({0, 0, -8}, goal);
    EXPECT_GT(around, 28.0f);
    EXPECT_NEAR(agent->remainingDistance(), around, 1.0f);

    float last = agent->remainingDistance();
    bool arrived = RunUntil(
        [&] {
            Vector3 p = agent->transform()->position();
            EXPECT_FALSE(std::fabs(p.x) < 12.0f && std::fabs(p.z) < 0.5f)
                << "walked through the wall at " << p.x;
            float left = agent->remainingDistance();
            EXPECT_LE(left, last + 0.05f);  // the distance left only shrinks
            last = left;
            return left <= 0.1f;
        },
        60 * 30);
    ASSERT_TRUE(arrived);
    EXPECT_LT(Flat(agent->transform()->position(), goal), 0.2f);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavigationTest, RemainingDistanceReadsThePreviousPathWhileTheNewOneIsPending) {
    LoadWalledField();
    auto* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({-15, 0, -5}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);  // no path before this one
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    const float before = agent->remainingDistance();
    EXPECT_NEAR(before, 10.0f, 0.5f);

    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), before);
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 30.0f, 0.6f);
}

TEST_F(NavigationTest, StopFlagHoldsThePathAndANewDestinationClearsIt) {
    LoadWalledField();
    auto* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    Frames(30);
    agent->set_isStopped(true);
    Frames(60);  // brakes with its acceleration, then stands
    const Vector3 held = agent->transform()->position();
    Frames(30);
    EXPECT_LT(Flat(agent->transform()->position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->set_isStopped(false);
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() <= 0.1f; }, 60 * 20));

    // The zombies' stop: flag, zero velocity, no path. Then a new destination must walk again.
    agent->set_isStopped(true);
    agent->set_velocity(Vector3::zero());
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    ASSERT_TRUE(agent->SetDestination({-15, 0, -10}));
    EXPECT_FALSE(agent->isStopped());
    Frames(1);
    EXPECT_GT(agent->remainingDistance(), 25.0f);
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() <= 0.1f; }, 60 * 20));
    EXPECT_LT(Flat(agent->transform()->position(), {-15, 0, -10}), 0.2f);
}

TEST_F(NavigationTest, ZeroVelocityHaltsAtOnceAndZeroSpeedKeepsThePath) {
    LoadWalledField();
    auto* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    Frames(60);
    ASSERT_GT(agent->velocity().magnitude(), 3.0f);
    agent->set_velocity(Vector3::zero());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    const Vector3 at = agent->transform()->position();
    Frames(1);  // starts again from rest: one frame moves it at most one frame of acceleration
    EXPECT_LT(Flat(agent->transform()->position(), at), 8.0f / 60.0f / 60.0f + 1e-3f);

    agent->set_speed(0.0f);
    Frames(60);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    const float left = agent->remainingDistance();
    agent->set_speed(3.5f);
    Frames(30);
    EXPECT_LT(agent->remainingDistance(), left - 1.0f);
}

TEST_F(NavigationTest, AgentTurnsTowardsWhereItWalks) {
    LoadWalledField();
    auto* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));  // along +X
    Frames(90);
    Vector3 f = agent->transform()->forward();
    EXPECT_GT(f.x, 0.95f);
    agent->updateRotation = false;
    ASSERT_TRUE(agent->SetDestination({-15, 0, -15}));
    Frames(90);
    EXPECT_GT(agent->transform()->forward().x, 0.95f);  // kept: rotation is not updated
}

TEST_F(NavigationTest, DisabledAgentLeavesTheCrowdAndReenablingPlacesItAfresh) {
    LoadWalledField();
    CaptureLog();
    auto* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    agent->set_isStopped(true);
    Frames(10);
    agent->set_enabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, -15}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");

    agent->transform()->set_position({15, 0, 15});
    agent->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->isStopped());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    ASSERT_TRUE(agent->SetDestination({15, 0, 10}));
    EXPECT_TRUE(
        RunUntil([&] { return !agent->pathPending() && agent->remainingDistance() <= 0.1f; }, 60 * 10));
    EXPECT_LT(Flat(agent->transform()->position(), {15, 0, 10}), 0.2f);

    // Deactivating the object does the same as disabling the component.
    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->gameObject()->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavigationTest, ObjectMovedByCodeTakesItsAgentAlong) {
    LoadWalledField();
    auto* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({-15, 0, -5}));
    Frames(30);
    // Turning it by code leaves it on its way, at speed.
    for (int i = 0; i < 10; ++i) {
        const float before = agent->remainingDistance();
        agent->transform()->Rotate({0, 30, 0});
        Frames(1);
        EXPECT_FALSE(agent->pathPending());
        EXPECT_LT(agent->remainingDistance(), before);
        EXPECT_GT(agent->velocity().magnitude(), 2.5f);
    }
    agent->transform()->set_position({15, 0, 15});
    Frames(1);
    EXPECT_LT(Flat(agent->transform()->position(), {15, 0, 15}), 0.2f);
    // Its destination stays: it now walks there from the new place, around the wall.
    Frames(1);
    EXPECT_GT(agent->remainingDistance(), 35.0f);
}

namespace {
struct PositionProbe : Component {
    NavMeshAgent* agent = nullptr;
    Vector3 inUpdate, inLateUpdate;
    void Update() override { inUpdate = transform()->position(); }
    void LateUpdate() override { inLateUpdate = transform()->position(); }
};
}  // namespace

TEST_F(NavigationTest, AgentsMoveBetweenUpdateAndLateUpdate) {
    LoadWalledField();
    auto* agent = Agent({-15, 0, -15});
    auto* probe = agent->gameObject()->AddComponent<PositionProbe>();
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    Frames(30);
    Vector3 lastLate = probe->inLateUpdate;
    Frames(1);
    EXPECT_EQ(probe->inUpdate, lastLate);
    EXPECT_GT(probe->inLateUpdate.x, probe->inUpdate.x);
}

TEST_F(NavigationTest, CrowdKeepsConvergingAgentsApart) {
    LoadWalledField();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 30.0f * Mathf::Deg2Rad;
        agents.push_back(Agent({-6 + 8 * std::cos(a), 0, -10 + 8 * std::sin(a)}));
    }
    for (auto* a : agents) ASSERT_TRUE(a->SetDestination({-6, 0, -10}));
    Frames(60 * 8);
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(agents[i]->transform()->position(), agents[j]->transform()->position()), 0.7f)
                << i << " and " << j << " overlap";
}

// Walking straight at a standing agent: with avoidance the walker veers off before they touch, without it
// it keeps to its line. The setting is changed on placed agents, so it has to reach the crowd at once.
TEST_F(NavigationTest, AvoidanceSettingReachesThePlacedAgent) {
    const struct Case {
        ObstacleAvoidanceType quality;
        bool veers;
    } cases[] = {{ObstacleAvoidanceType::None, false},
                 {ObstacleAvoidanceType::Low, true},
                 {ObstacleAvoidanceType::High, true}};
    for (const Case& c : cases) {
        engine::Runtime::Reset();
        LoadWalledField();
        auto* walker = Agent({-10, 0, -10});
        auto* standing = Agent({0, 0, -10});
        walker->set_obstacleAvoidanceType(ObstacleAvoidanceType::None);
        Frames(1);
        walker->set_obstacleAvoidanceType(c.quality);
        standing->set_obstacleAvoidanceType(c.quality);
        EXPECT_EQ(walker->obstacleAvoidanceType(), c.quality);
        ASSERT_TRUE(walker->SetDestination({10, 0, -10}));
        float sideways = 0.0f;  // the largest sideways speed before the two could touch
        ASSERT_TRUE(RunUntil(
            [&] {
                sideways = std::max(sideways, std::fabs(walker->velocity().z));
                return walker->transform()->position().x > -2.5f;
            },
            60 * 5));
        if (c.veers)
            EXPECT_GT(sideways, 0.1f) << static_cast<int>(c.quality);
        else
            EXPECT_LT(sideways, 0.01f) << static_cast<int>(c.quality);
    }

    // A copy keeps the setting; it reaches the crowd when the copy is placed.
    auto* original = Agent({-10, 0, -15});
    original->set_obstacleAvoidanceType(ObstacleAvoidanceType::Medium);
    auto* copy = GameObject::Instantiate(original->gameObject())->GetComponent<NavMeshAgent>();
    EXPECT_EQ(copy->obstacleAvoidanceType(), ObstacleAvoidanceType::Medium);
}

// Avoidance sampling is the crowd's costliest step; it is spent only on an agent whose velocity it can
// change. A neighbour stands beside the agent in every case, so that there is something to avoid.
TEST_F(NavigationTest, AvoidanceIsSampledOnlyForAnAgentThatMayMove) {
    const struct Case {
        const char* what;
        std::function<void(NavMeshAgent*)> setUp;
        bool samples;
    } cases[] = {
        {"never given a path", [](NavMeshAgent*) {}, false},
        {"walking its path",
         [](NavMeshAgent* a) {
             a->SetDestination({10, 0, -10});
         },
         true},
        {"on a path at speed 0",
         [](NavMeshAgent* a) {
             a->set_speed(0.0f);
             a->SetDestination({10, 0, -10});
         },
         false},
        {"stopped on its path",
         [this](NavMeshAgent* a) {
             a->SetDestination({10, 0, -10});
             Frames(30);
             a->set_isStopped(true);
         },
         false},
        // Its speed is not spent yet: sampling may still steer it, so it goes on.
        {"path dropped while walking",
         [this](NavMeshAgent* a) {
             a->SetDestination({10, 0, -10});
             Frames(30);
             a->ResetPath();
         },
         true},
        {"walking without avoidance",
         [](NavMeshAgent* a) {
             a->set_obstacleAvoidanceType(ObstacleAvoidanceType::None);
             a->SetDestination({10, 0, -10});
         },
         false},
    };
    for (const Case& c : cases) {
        engine::Runtime::Reset();
        LoadWalledField();
        auto* agent = Agent({-10, 0, -10});
        Agent({-10, 0, -8.8f}, "Neighbour");
        Frames(1);
        c.setUp(agent);
        Frames(2);
        const int samples = detail::World().crowd()->getVelocitySampleCount();
        if (c.samples)
            EXPECT_GT(samples, 0) << c.what;
        else
            EXPECT_EQ(samples, 0) << c.what;
    }
}

TEST_F(NavigationTest, CrowdHoldsAThousandAgents) {
    LoadLevel([] { Ground({0, 0, 0}, 100, 100); });
    CaptureLog();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 1000; ++i)
        agents.push_back(Agent({-45.0f + (i % 40) * 2.3f, 0, -45.0f + (i / 40) * 3.6f}));
    for (auto* a : agents) ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(Errors().empty());
    auto* extra = Agent({0, 0, 48});
    EXPECT_FALSE(extra->isOnNavMesh());
    EXPECT_EQ(Errors().size(), 1u);
    // A freed place is taken by the next agent enabled.
    agents[0]->set_enabled(false);
    extra->set_enabled(false);
    extra->set_enabled(true);
    EXPECT_TRUE(extra->isOnNavMesh());
}

}  // namespace nav_test
