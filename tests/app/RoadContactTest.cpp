#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessRun.h"
#include "content/Scenes.h"
#include "core/GameEnums.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/Destination.h"

namespace {

class RoadContactTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();  // in-memory stores
        content::RegisterScenes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Storage::Close();
    }
};

TEST_F(RoadContactTest, TheDrivenSphereStaysOnTheRoadAtTopSpeedWithEveryStatMaxed) {
    for (const char* stat : {"Health", "Shield", "Gas", "Acceleration", "TopSpeed", "Handling"})
        engine::SaveStore::Save(std::string("Stat") + stat, 5);
    engine::Task<> start = content::StartWithoutLoadingScene();
    std::ostringstream out;
    app::HeadlessRun run(out, content::kLevelOneBuildIndex);

    int steps = 0, grounded = 0;
    float highest = 0.0f, fastest = 0.0f;
    bool halfway = false;
    rt().AddHook(engine::Stage::PhysicsStep, [&] {
        auto* car = engine::FindObjectOfType<Torvik::ArcadeVehicleController>();
        auto* goal = engine::FindObjectOfType<Destination>();
        auto* road = engine::FindObjectOfType<engine::SplineComputer>();
        if (!car || !goal || !road || !car->rb || halfway) return;
        const engine::Vector3 p = car->rb->position();
        const double here = road->Project(p), end = road->Project(goal->transform()->position());
        if (here >= end * 0.5) {
            halfway = true;
            return;
        }
        ++steps;
        if (car->grounded())
            ++grounded;
        else
            highest = std::max(highest, car->hit.distance);
        fastest = std::max(fastest, car->rb->velocity().magnitude());
    });
    ASSERT_TRUE(run.PlayRun(6000).has_value());
    ASSERT_TRUE(halfway) << out.str();
    const double share = static_cast<double>(grounded) / steps;
    RecordProperty("grounded_share", std::to_string(share));
    EXPECT_GE(share, 0.98) << grounded << " of " << steps << " steps grounded; top speed " << fastest;
    EXPECT_GT(fastest, 40.0f) << "the maxed vehicle reaches its top speed";
}

}  // namespace
