#pragma once
// A vehicle with its health component and the two floating bars, over fresh in-memory stores.

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "economy/FirebaseManager.h"
#include "economy/PlayerStatManager.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"
#include "vehicle/PlayerHealth.h"
#include "vehicle/PlayerHealthBar.h"

namespace vehicle_test {

using namespace engine;

class HealthTest : public testing_support::EngineTest {
public:
    void CountOutOfLife() { ++outOfLife; }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        Storage::Close();
        FirebaseManager::ResetState();
        Managers::EventManager::Instance()->OnOutOfLife.Subscribe<&HealthTest::CountOutOfLife>(this);
    }
    void TearDown() override {
        Storage::Close();
        EngineTest::TearDown();
    }

    /// Stats at level 0: the first value of each table; the last is the table's maximum.
    void Stats(std::vector<int> health, std::vector<int> shield) {
        auto* go = GameObject::Create("PlayerStatManager");
        go->SetActive(false);
        auto* m = go->AddComponent<PlayerStatManager>();
        m->statValues.push_back({StatType::Health, std::move(health), 0});
        m->statValues.push_back({StatType::Shield, std::move(shield), 0});
        go->SetActive(true);
    }

    /// The vehicle: bars under a child "Bars"; each bar's child 2 carries its label.
    PlayerHealth* Vehicle(bool tutorial = false) {
        auto* root = GameObject::Create("Vehicle");
        root->SetActive(false);
        auto* bars = GameObject::Create("Bars", root->transform());
        for (int i = 0; i < 2; ++i) {
            auto* bar = GameObject::Create(i == 0 ? "HealthBar" : "ShieldBar", bars->transform());
            auto* progress = bar->AddComponent<PercentProgressBar>();
            (i == 0 ? healthBar : shieldBar) = progress;
            GameObject::Create("Fill", bar->transform());
            GameObject::Create("Frame", bar->transform());
            auto* label = GameObject::Create("Label", bar->transform())->AddComponent<Text>();
            (i == 0 ? healthText : shieldText) = label;
        }
        bars->AddComponent<PlayerHealthBar>();
        auto* health = root->AddComponent<PlayerHealth>();
        health->isTutorial = tutorial;
        root->SetActive(true);
        return health;
    }

    /// Until the stats are read 0.1 s after the start.
    void ReadStats() { Frames(12); }
    static void Damage(int d) { Managers::EventManager::Instance()->ONOnPlayerTakeDamage(d); }

    int outOfLife = 0;
    PercentProgressBar* healthBar = nullptr;
    PercentProgressBar* shieldBar = nullptr;
    Text* healthText = nullptr;
    Text* shieldText = nullptr;
};

}  // namespace vehicle_test
