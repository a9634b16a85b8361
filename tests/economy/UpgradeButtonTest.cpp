#include "economy/UpgradeButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "tests/economy/GarageScene.h"
#include "tests/economy/ShopFixture.h"

namespace economy_test {
namespace {

/// Writes down, in order, what a purchase announces on the hub, with the sound and the analytics
/// record as they stand at that moment.
class PurchaseRecorder : public engine::Component {
public:
    std::vector<std::string> lines;
    std::vector<SlotType> slots;

protected:
    void Awake() override {
        auto* hub = Managers::EventManager::Instance();
        hub->OnSetCurrentCoin.Subscribe<&PurchaseRecorder::OnCoin>(this);
        hub->OnSetCosts.Subscribe<&PurchaseRecorder::OnCosts>(this);
        hub->OnUpgradeAttachment.Subscribe<&PurchaseRecorder::OnAttachment>(this);
    }

private:
    void OnCoin(int amount, bool isIncrement) {
        lines.push_back("coin " + std::to_string(amount) + (isIncrement ? " in" : " out"));
    }
    void OnCosts() { lines.push_back("costs sound=" + LastSfx()); }
    void OnAttachment(SlotType slot) {
        slots.push_back(slot);
        lines.push_back("attachment " + std::string(ToString(slot)) + " sound=" + LastSfx() +
                        " analytics=" + std::to_string(Analytics().size()));
    }
};

class UpgradeButtonTest : public ShopTest {
protected:
    GarageUi Open(int coins) {
        Wallet(coins);
        Stats();
        Audio();
        recorder = engine::GameObject::Create("Recorder")->AddComponent<PurchaseRecorder>();
        GarageUi ui = GarageUi::Build();
        Frames(1);
        return ui;
    }
    static int Coins() { return ResourceManager::Instance()->GetCurrentCoin(); }

    PurchaseRecorder* recorder = nullptr;
};

TEST_F(UpgradeButtonTest, WithTheStartingCoinsEveryButtonShowsItsFirstPriceAndCannotBeTapped) {
    GarageUi ui = Open(20);
    const char* names[] = {"Engine", "Durability", "Shield", "Gas Tank", "Weapon"};
    const char* icons[] = {"icon_engine", "icon_durability", "icon_shield", "icon_gas", "icon_weapon"};
    const char* prices[] = {"30", "60", "50", "40", "70"};
    for (int i = 0; i < 5; ++i) {
        const ButtonParts& b = ui.buttons[i];
        EXPECT_EQ(b.name->text, names[i]);
        EXPECT_EQ(b.icon->sprite, icons[i]);
        EXPECT_EQ(b.price->text, prices[i]);
        EXPECT_FLOAT_EQ(b.bar->value(), 0.0f);
        EXPECT_FALSE(b.button->interactable) << names[i];
    }
}

TEST_F(UpgradeButtonTest, APurchaseSpendsRaisesTheLevelsAndAnnouncesInOrder) {
    GarageUi ui = Open(100);
    ASSERT_TRUE(ui.buttons[0].button->interactable);
    ui.buttons[0].button->Click();

    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"coin 30 out", "costs sound=", "costs sound="}))
        << "coins first, then the two stat refreshes, all before the sound";
    EXPECT_EQ(LastSfx(), "upgrade");
    EXPECT_EQ(Analytics(), std::vector<std::string>{"design Upgrade_Engine"});
    EXPECT_EQ(ui.buttons[0].particle->playCount(), 1);
    EXPECT_EQ(ui.buttons[0].price->text, "52");
    EXPECT_FLOAT_EQ(ui.buttons[0].bar->value(), 1.0f);
    for (StatType s : {StatType::Acceleration, StatType::TopSpeed}) {
        const RowParts& row = ui.rows[static_cast<int>(s)];
        EXPECT_EQ(row.value->text, std::to_string(StatValue(s, 1)));
        EXPECT_FLOAT_EQ(row.bar->value(), 2.0f / 6.0f);
    }
    EXPECT_TRUE(ui.buttons[4].button->interactable) << "the Weapon button (70) keeps its state";
    EXPECT_EQ(ui.buttons[4].price->text, "70");
}

TEST_F(UpgradeButtonTest, EachUpgradeAdvancesItsAttachmentSlotsAfterTheSoundAndTheDesignEvent) {
    struct Case {
        UpgradeType type;
        const char* designEvent;
        std::vector<SlotType> slots;
    };
    const Case cases[] = {
        {UpgradeType::Engine, "design Upgrade_Engine", {}},
        {UpgradeType::Durability, "design Upgrade_Durability", {SlotType::Wheel}},
        {UpgradeType::Shield,
         "design Upgrade_Shield",
         {SlotType::Front, SlotType::Rear, SlotType::Left, SlotType::Right}},
        {UpgradeType::GasTank, "design Upgrade_GasTank", {}},
        {UpgradeType::Weapon, "design Upgrade_Weapon", {SlotType::Top, SlotType::Flatbed}},
    };
    GarageUi ui = Open(1000);
    for (const Case& c : cases) {
        recorder->lines.clear();
        recorder->slots.clear();
        engine::GameAnalytics::ResetForTests();
        ui.buttons[static_cast<int>(c.type)].button->Click();
        EXPECT_EQ(recorder->slots, c.slots) << c.designEvent;
        EXPECT_EQ(Analytics(), std::vector<std::string>{c.designEvent});
        for (const std::string& line : recorder->lines) {
            if (line.starts_with("attachment")) {
                EXPECT_TRUE(line.ends_with("sound=upgrade analytics=1")) << line;
            }
        }
    }
}

TEST_F(UpgradeButtonTest, TheLastLevelShowsMaxAndAFurtherTapIsRefused) {
    GarageUi ui = Open(10000);
    const ButtonParts& gas = ui.buttons[static_cast<int>(UpgradeType::GasTank)];
    for (int level = 0; level < 5; ++level) gas.button->Click();
    EXPECT_EQ(gas.price->text, "MAX");
    EXPECT_FLOAT_EQ(gas.bar->value(), 5.0f);
    EXPECT_EQ(ui.rows[static_cast<int>(StatType::Gas)].value->text,
              std::to_string(StatValue(StatType::Gas, 5)));
    EXPECT_FLOAT_EQ(ui.rows[static_cast<int>(StatType::Gas)].bar->value(), 1.0f);
    const int coins = Coins();
    const int sparkles = gas.particle->playCount();
    recorder->lines.clear();
    ASSERT_TRUE(gas.button->interactable) << "tappable at set-up, so it stays tappable";

    gas.button->Click();
    EXPECT_EQ(LastSfx(), "notEnough");
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(recorder->lines.empty());
    EXPECT_EQ(gas.particle->playCount(), sparkles);

    ui.buttons[0].button->Click();  // another purchase refreshes everyone; the maxed button keeps its texts
    EXPECT_EQ(gas.price->text, "MAX");
    EXPECT_FLOAT_EQ(gas.bar->value(), 5.0f);
}

TEST_F(UpgradeButtonTest, AButtonThatBecameTooExpensiveStaysTappableAndAnswersWithTheRefusalSound) {
    GarageUi ui = Open(100);
    const ButtonParts& weapon = ui.buttons[static_cast<int>(UpgradeType::Weapon)];
    const ButtonParts& durability = ui.buttons[static_cast<int>(UpgradeType::Durability)];
    weapon.button->Click();
    ASSERT_EQ(Coins(), 30);
    EXPECT_TRUE(durability.button->interactable);

    recorder->lines.clear();
    durability.button->Click();
    EXPECT_EQ(LastSfx(), "notEnough");
    EXPECT_EQ(Coins(), 30);
    EXPECT_TRUE(recorder->lines.empty());
    EXPECT_EQ(durability.price->text, "60");
}

TEST_F(UpgradeButtonTest, AnUnknownUpgradeTypeIsBoughtButAnnouncesNoAttachment) {
    Wallet(100);
    PlayerStatManager* stats = Stats();
    Audio();
    recorder = engine::GameObject::Create("Recorder")->AddComponent<PurchaseRecorder>();
    // A price record of a type outside the five keeps the prices the scene gave it.
    const auto unknown = static_cast<UpgradeType>(7);
    stats->upgradeCosts.push_back({unknown, {10, 20}, 0});
    GarageUi ui = GarageUi::Build();
    ui.buttons[0].component->_upgradeType = unknown;
    Frames(1);
    EXPECT_EQ(ui.buttons[0].price->text, "10");
    ClearLog();

    ui.buttons[0].button->Click();
    EXPECT_EQ(Coins(), 90);
    EXPECT_TRUE(recorder->slots.empty());
    EXPECT_EQ(Analytics(), std::vector<std::string>{"design Upgrade_7"});
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"Upgrade type 7 not recognized.", "Invalid upgrade type selected."}));
}

}  // namespace
}  // namespace economy_test
