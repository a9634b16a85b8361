#pragma once
// The persistent managers a garage or an end screen talks to, on top of the economy fixture: remote
// defaults active, a wallet with a chosen total, a stat manager with known tables, an audio manager
// whose one-shots can be read back, and an empty analytics record.

#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/storage/SaveStore.h"
#include "tests/economy/EconomyFixture.h"

namespace economy_test {

inline constexpr StatType kAllStats[] = {StatType::Health,       StatType::Shield,   StatType::Gas,
                                         StatType::Acceleration, StatType::TopSpeed, StatType::Handling};
inline constexpr UpgradeType kAllUpgrades[] = {UpgradeType::Engine, UpgradeType::Durability,
                                               UpgradeType::Shield, UpgradeType::GasTank,
                                               UpgradeType::Weapon};

/// Name of the last one-shot a source played ("" when none yet).
inline std::string LastOneShot(const engine::Ref<engine::AudioSource>& source) {
    const engine::AudioSource* s = source.get();
    return s && s->lastOneShot() ? s->lastOneShot()->name : std::string();
}
/// The last interface sound of the audio manager.
inline std::string LastSfx() {
    return LastOneShot(Managers::AudioManager::Instance()->sfxSource);
}
inline std::vector<std::string> Analytics() {
    return engine::GameAnalytics::RecordedCalls();
}

class ShopTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        StartUp();  // default prices and rates, as after start-up
        engine::GameAnalytics::ResetForTests();
    }
    void TearDown() override {
        engine::GameAnalytics::ResetForTests();
        EconomyTest::TearDown();
    }

    /// The wallet, starting from `coins` saved coins.
    ResourceManager* Wallet(int coins) {
        engine::SaveStore::Save(ResourceManager::kTotalCoinKey, coins);
        return ResourceManager::Instance();
    }

    /// Stat s at level l is worth StatValue(s, l); five levels; prices from the remote defaults.
    PlayerStatManager* Stats() {
        auto* go = engine::GameObject::Create("PlayerStatManager");
        go->SetActive(false);
        auto* m = go->AddComponent<PlayerStatManager>();
        for (StatType s : kAllStats) {
            StatValues v{s, {}, 0};
            for (int level = 0; level <= 5; ++level) v.values.push_back(StatValue(s, level));
            m->statValues.push_back(v);
        }
        for (UpgradeType u : kAllUpgrades) m->upgradeCosts.push_back({u, std::vector<int>(5), 0});
        go->SetActive(true);
        return m;
    }
    static int StatValue(StatType s, int level) { return 100 * (static_cast<int>(s) + 1) + level; }

    /// An audio manager with the three sources and the clips the screens use.
    Managers::AudioManager* Audio() {
        auto* go = engine::GameObject::Create("AudioManager");
        auto* audio = go->AddComponent<Managers::AudioManager>();
        auto source = [go](const char* name) {
            auto* s = engine::GameObject::Create(name, go->transform())->AddComponent<engine::AudioSource>();
            s->playOnAwake = false;
            return s;
        };
        audio->musicSource = source("Music");
        audio->sfxSource = source("Sfx");
        audio->extraSfxSource = source("ExtraSfx");
        audio->musicClip = engine::AudioClip::Create("music", 60);
        audio->winMusic = engine::AudioClip::Create("win", 4);
        audio->failMusic = engine::AudioClip::Create("fail", 4);
        audio->buttonClickSfx = engine::AudioClip::Create("click", 0.2f);
        audio->notEnoughCoinSfx = engine::AudioClip::Create("notEnough", 0.5f);
        audio->upgradeSfx = engine::AudioClip::Create("upgrade", 0.5f);
        return audio;
    }
};

}  // namespace economy_test
