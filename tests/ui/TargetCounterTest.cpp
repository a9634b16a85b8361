#include "ui/TargetCounter.h"

#include "platform/storage/SaveStore.h"
#include "tests/ui/HudFixture.h"

namespace hud_test {
namespace {

/// A straight road along x from 0 to 100 with evenly spaced points, so that fraction = x / 100.
class TargetCounterTest : public HudTest {
protected:
    void MakeLevel(float startFraction, float destinationFraction) {
        auto* road = engine::GameObject::Create("Road")->AddComponent<engine::SplineComputer>();
        std::vector<engine::Vector3> points;
        for (int i = 0; i <= 10; ++i) points.push_back({10.0f * static_cast<float>(i), 0, 0});
        road->SetPoints(points);
        vehicle = MakeProjected("Vehicle", road, startFraction);
        destination = MakeProjected("Destination", road, destinationFraction);

        auto* root = engine::GameObject::Create("TargetCounter");
        root->SetActive(false);
        root->AddComponent<TargetCounter>();
        bar = AddChild<engine::PercentProgressBar>(root, 1, "Bar");
        label = AddChild<engine::Text>(root, 3, "Label");
        root->SetActive(true);
        Frames(1);
    }
    static engine::SplineProjector* MakeProjected(const char* name, engine::SplineComputer* road,
                                                  float fraction) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->set_position({100.0f * fraction, 0, 0});
        auto* p = go->AddComponent<engine::SplineProjector>();
        p->spline = road;
        return p;
    }
    /// The broadcasts of a level's start: the destination first, then the vehicle.
    void Announce() {
        auto* hub = Managers::EventManager::Instance();
        hub->ONOnSetDestinationProjector(destination);
        hub->ONOnSetPlayerProjector(vehicle);
    }
    void DriveTo(float fraction, int frames = 20) {
        vehicle->transform()->set_position({100.0f * fraction, 0, 0});
        Frames(frames);
    }

    engine::SplineProjector* vehicle = nullptr;
    engine::SplineProjector* destination = nullptr;
    engine::PercentProgressBar* bar = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(TargetCounterTest, BarShowsTheShareCoveredSinceTheStart) {
    MakeLevel(0.1f, 0.9f);
    EXPECT_EQ(label->text, "0%");
    Announce();
    struct Case {
        float fraction, share;
    };
    for (Case c : {Case{0.5f, 0.5f}, Case{0.3f, 0.25f}, Case{0.05f, 0.0f}, Case{0.7f, 0.75f}}) {
        DriveTo(c.fraction);
        EXPECT_NEAR(bar->value(), c.share, 1e-4f) << "at " << c.fraction;
        EXPECT_EQ(label->text, "0%");
    }
    EXPECT_TRUE(recorder->levelEnds.empty());
}

TEST_F(TargetCounterTest, ArrivalWinsOnceAndRecordsTheWholeRoute) {
    MakeLevel(0.1f, 0.9f);
    Announce();
    DriveTo(0.95f);
    ASSERT_EQ(recorder->levelEnds, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(label->text, "100%");
    EXPECT_EQ(LevelStats::DistanceTraveled(), 2000);
    DriveTo(0.5f);
    EXPECT_EQ(recorder->levelEnds.size(), 1u);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

TEST_F(TargetCounterTest, AFailedRunRecordsItsShareAndCanNoLongerBeWon) {
    for (bool outOfLife : {false, true}) {
        SCOPED_TRACE(outOfLife ? "out of life" : "out of gas");
        engine::Runtime::Reset();
        SetUp();
        MakeLevel(0.1f, 0.9f);
        Announce();
        DriveTo(0.66f);  // 70 % of the route
        auto* hub = Managers::EventManager::Instance();
        outOfLife ? hub->ONOnOutOfLife() : hub->ONOnOutOfGas();
        EXPECT_EQ(LevelStats::DistanceTraveled(), 1400);
        DriveTo(0.9f);
        EXPECT_TRUE(recorder->levelEnds.empty());
        EXPECT_NEAR(bar->value(), 0.7f, 1e-4f);
    }
}

TEST_F(TargetCounterTest, RunFailedBeforeTheVehicleAnnouncesItselfIsNeverWon) {
    MakeLevel(0.1f, 0.9f);
    Managers::EventManager::Instance()->ONOnOutOfGas();  // a tank of 0 empties on the first step
    Announce();
    DriveTo(0.9f);
    EXPECT_TRUE(recorder->levelEnds.empty());
    EXPECT_EQ(LevelStats::DistanceTraveled(), 0);
}

TEST_F(TargetCounterTest, TutorialClosesOnceAFewHundredthsOfAPercentAreCovered) {
    MakeLevel(0.1f, 0.9f);
    Announce();
    DriveTo(0.1003f);  // ratio 0.999625
    EXPECT_EQ(recorder->closeTutorial, 0);
    DriveTo(0.1005f);  // ratio 0.999375
    EXPECT_EQ(recorder->closeTutorial, 1);
    DriveTo(0.5f);
    EXPECT_EQ(recorder->closeTutorial, 1);
}

TEST_F(TargetCounterTest, TutorialStaysShutWhenItWasAlreadyDone) {
    engine::SaveStore::Save("MoveTutorialActive", false);
    MakeLevel(0.1f, 0.9f);
    Announce();
    DriveTo(0.5f);
    EXPECT_EQ(recorder->closeTutorial, 0);
}

TEST_F(TargetCounterTest, NoCheckBeforeAFifthOfASecondHasPassed) {
    MakeLevel(0.1f, 0.9f);
    Announce();
    vehicle->transform()->set_position({95, 0, 0});
    Frames(11);  // 0.183 s
    EXPECT_TRUE(recorder->levelEnds.empty());
    Frames(2);
    EXPECT_EQ(recorder->levelEnds.size(), 1u);
}

TEST_F(TargetCounterTest, AVehicleThatAnnouncesItselfFirstWaitsForTheDestination) {
    MakeLevel(0.1f, 0.9f);
    auto* hub = Managers::EventManager::Instance();
    hub->ONOnSetPlayerProjector(vehicle);
    Frames(20);
    hub->ONOnSetDestinationProjector(destination);
    DriveTo(0.5f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace hud_test
