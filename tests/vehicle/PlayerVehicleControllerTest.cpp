#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/core/Time.h"
#include "platform/spline/Spline.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Destination.h"
#include "vehicle/PlayerVehicleController.h"

namespace vehicle_test {
namespace {

using namespace engine;

class BroadcastTest : public testing_support::EngineTest {
public:
    void OnPlayer(Transform* t) { heard.push_back({"player", t, Time::time()}); }
    void OnPlayerProjector(SplineProjector* p) { heard.push_back({"player projector", p, Time::time()}); }
    void OnDestinationProjector(SplineProjector* p) {
        heard.push_back({"destination projector", p, Time::time()});
    }

protected:
    struct Heard {
        std::string what;
        const void* payload;
        float time;
    };

    void SetUp() override {
        EngineTest::SetUp();
        auto* hub = Managers::EventManager::Instance();
        hub->OnBroadcastPlayer.Subscribe<&BroadcastTest::OnPlayer>(this);
        hub->OnSetPlayerProjector.Subscribe<&BroadcastTest::OnPlayerProjector>(this);
        hub->OnSetDestinationProjector.Subscribe<&BroadcastTest::OnDestinationProjector>(this);
    }

    /// The vehicle is created first, so the start order alone would put its broadcast first.
    void Build() {
        vehicle = GameObject::Create("Vehicle");
        vehicleProjector = vehicle->AddComponent<SplineProjector>();
        vehicle->AddComponent<PlayerVehicleController>();
        auto* goal = GameObject::Create("Goal");
        goalProjector = goal->AddComponent<SplineProjector>();
        goal->AddComponent<Destination>();
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }

    std::vector<Heard> heard;
    GameObject* vehicle = nullptr;
    SplineProjector* vehicleProjector = nullptr;
    SplineProjector* goalProjector = nullptr;
};

const std::vector<std::string> kOrder = {"destination projector", "player", "player projector"};

TEST_F(BroadcastTest, DestinationFirstThenVehicleOnceEach) {
    Build();
    Frames(4);  // start at 1/60 s: nothing due yet
    EXPECT_TRUE(heard.empty());
    Frames(60);
    ASSERT_EQ(Order(), kOrder);
    EXPECT_EQ(heard[0].payload, goalProjector);
    EXPECT_EQ(heard[1].payload, vehicle->transform());
    EXPECT_EQ(heard[2].payload, vehicleProjector);
    EXPECT_LT(heard[0].time, heard[1].time);  // 0.075 s and 0.1 s after the start fall in different frames
    EXPECT_NEAR(heard[1].time - heard[0].time, 0.025f, 1.0f / 60.0f);
}

TEST_F(BroadcastTest, OneLongFirstFrameKeepsDueTimeOrder) {
    Build();
    Frames(1);        // starts both
    Frames(1, 0.3f);  // both broadcasts fall due in this frame
    ASSERT_EQ(Order(), kOrder);
    EXPECT_EQ(heard[0].time, heard[2].time);
    Frames(30);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(BroadcastTest, AnObjectWithoutProjectorStillBroadcasts) {
    auto* goal = GameObject::Create("Goal");
    goal->AddComponent<Destination>();
    Frames(10);
    ASSERT_EQ(Order(), std::vector<std::string>{"destination projector"});
    EXPECT_EQ(heard[0].payload, nullptr);
}

}  // namespace
}  // namespace vehicle_test
