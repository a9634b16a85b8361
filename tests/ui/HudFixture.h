#pragma once
// A fresh engine and in-memory stores per test, a stat manager with a Gas table, and a recorder of the
// hub events that the HUD raises.

#include <gtest/gtest.h>

#include <vector>

#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "economy/PlayerStatManager.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Widgets.h"
#include "tests/support/Children.h"
#include "tests/support/StoreTest.h"

namespace hud_test {

/// Counts what the HUD raises on the hub.
class HubRecorder : public engine::Component {
public:
    int outOfGas = 0, levelStart = 0, closeTutorial = 0;
    std::vector<bool> levelEnds;
    void OnOutOfGas() { ++outOfGas; }
    void OnLevelStart() { ++levelStart; }
    void OnCloseMoveTutorial() { ++closeTutorial; }
    void OnLevelEnd(bool isSuccess) { levelEnds.push_back(isSuccess); }

protected:
    void Awake() override {
        auto* hub = Managers::EventManager::Instance();
        hub->OnOutOfGas.Subscribe<&HubRecorder::OnOutOfGas>(this);
        hub->ONLevelStart.Subscribe<&HubRecorder::OnLevelStart>(this);
        hub->OnCloseMoveTutorial.Subscribe<&HubRecorder::OnCloseMoveTutorial>(this);
        hub->ONLevelEnd.Subscribe<&HubRecorder::OnLevelEnd>(this);
    }
};

class HudTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LevelStats::Reset();
        recorder = engine::GameObject::Create("Recorder")->AddComponent<HubRecorder>();
    }
    void TearDown() override {
        StoreTest::TearDown();
        LevelStats::Reset();
    }

    /// A stat manager whose Gas table is `gasValues` (level 0 first, the last one the maximum).
    void MakeStats(std::vector<int> gasValues) {
        auto* go = engine::GameObject::Create("PlayerStatManager");
        go->SetActive(false);  // the tables are scene data, set before the manager wakes
        auto* stats = go->AddComponent<PlayerStatManager>();
        stats->statValues.push_back(StatValues{StatType::Gas, std::move(gasValues), 0});
        go->SetActive(true);
    }

    template <class T>
    static T* AddChild(engine::GameObject* parent, int index, const char* name) {
        return testing_support::AddChild<T>(parent, index, name);
    }

    HubRecorder* recorder = nullptr;
};

}  // namespace hud_test
