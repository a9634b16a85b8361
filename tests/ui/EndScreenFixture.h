#pragma once
// A level scene (build index 1) with both end screens, the persistent managers they call, and a record
// of the wallet's changes with their times.

#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/LevelStats.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/economy/ShopFixture.h"
#include "tests/ui/EndScreenScene.h"

namespace screens_test {

class EndScreenTest : public economy_test::ShopTest {
public:
    void OnCoin(int amount, bool isIncrement) {
        payments.push_back({engine::Time::time(), amount, isIncrement});
    }

protected:
    static constexpr int kLevel = 1, kNextLevel = 2, kGarage = 3;
    static constexpr float kDt = 1.0f / 100.0f;

    void SetUp() override {
        ShopTest::SetUp();
        Wallet(20);
        Stats();
        Audio();
        rt().RegisterScene(0, "Loading", [](engine::Scene&) {});
        rt().RegisterScene(kLevel, "Level", [this](engine::Scene&) {
            ++levelLoads;
            fail = FailScreen::Build();
            success = SuccessScreen::Build();
        });
        rt().RegisterScene(kNextLevel, "Level2", [](engine::Scene&) {});
        rt().RegisterScene(kGarage, "Garage", [](engine::Scene&) {});
        Managers::GameManager::Instance();  // reads the scene count before the first level end
        engine::SceneManager::LoadSceneImmediate(kLevel);
        Step(1);
        ListenToWallet();
    }
    /// Scene changes empty the hub: listen again after one.
    void ListenToWallet() {
        Managers::EventManager::Instance()->OnSetCurrentCoin.Subscribe<&EndScreenTest::OnCoin>(this);
    }
    void Step(int frames) { Frames(frames, kDt); }
    /// Runs frames until `done` holds or `seconds` have passed; the game time it then reads.
    float StepUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) Step(1);
        return engine::Time::time();
    }
    static int ActiveIndex() { return engine::SceneManager::GetActiveScene()->buildIndex(); }
    static Managers::EventManager* Hub() { return Managers::EventManager::Instance(); }
    /// 3 kills and 100 ft: 2 + 2 coins with the default rates.
    static void AFinishedRun() {
        for (int i = 0; i < 3; ++i) LevelStats::AddDeadZombie();
        LevelStats::SetDistanceTraveled(100.0f / 2000.0f);
    }

    struct Payment {
        float at;
        int amount;
        bool isIncrement;
    };
    std::vector<Payment> payments;
    FailScreen fail;
    SuccessScreen success;
    int levelLoads = 0;
};

}  // namespace screens_test
