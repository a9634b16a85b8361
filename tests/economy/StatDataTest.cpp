#include "economy/StatData.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "economy/BlendTracker.h"
#include "tests/economy/GarageScene.h"
#include "tests/economy/ShopFixture.h"

namespace economy_test {
namespace {

using StatDataTest = ShopTest;

TEST_F(StatDataTest, TheBarShowsTheLevelInSixthsAndTheLabelTheValue) {
    engine::SaveStore::Save("StatHealth", 5);
    engine::SaveStore::Save("StatTopSpeed", 2);
    Wallet(20);
    Stats();
    GarageUi ui = GarageUi::Build();
    Frames(1);
    struct Case {
        StatType stat;
        int level;
    } cases[] = {
        {StatType::Health, 5}, {StatType::Shield, 0}, {StatType::TopSpeed, 2}, {StatType::Handling, 0}};
    for (const Case& c : cases) {
        const RowParts& row = ui.rows[static_cast<int>(c.stat)];
        EXPECT_EQ(row.value->text, std::to_string(StatValue(c.stat, c.level))) << ToString(c.stat);
        EXPECT_FLOAT_EQ(row.bar->value(), static_cast<float>(c.level + 1) / 6.0f) << ToString(c.stat);
    }
}

TEST_F(StatDataTest, OnceTheCameraArrivesButtonsAndRowsSlideInSlotBySlot) {
    Wallet(20);
    Stats();
    GarageUi ui = GarageUi::Build();
    auto* tracker = engine::GameObject::Create("Camera")->AddComponent<BlendTracker>();
    Frames(1);
    tracker->FireBlendComplete();

    // Each item holds its place until its delay is over: 0.1 s apart per slot, rows 0.9 s after buttons.
    // An item counts as started in the first frame it has left its place.
    std::array<float, 5> buttonStarts{};
    std::array<float, 6> rowStarts{};
    const float dt = 1.0f / 100.0f;
    for (int frame = 1; frame <= 200; ++frame) {
        Frames(1, dt);
        for (int i = 0; i < 5; ++i)
            if (buttonStarts[i] == 0 &&
                ui.buttons[i].component->transform()->localPosition() != GarageUi::kButtonStart)
                buttonStarts[i] = frame * dt;
        for (int i = 0; i < 6; ++i)
            if (rowStarts[i] == 0 &&
                ui.rows[i].component->transform()->localPosition() != GarageUi::kRowStart)
                rowStarts[i] = frame * dt;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(buttonStarts[i], 0.1f + 0.1f * i + dt, 1.5f * dt) << "button " << i;
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(rowStarts[i], 1.0f + 0.1f * i + dt, 1.5f * dt) << "row " << i;
    for (auto& b : ui.buttons) EXPECT_EQ(b.component->transform()->localPosition(), engine::Vector3::one());
    for (auto& r : ui.rows) EXPECT_EQ(r.component->transform()->localPosition(), engine::Vector3::one());
}

}  // namespace
}  // namespace economy_test
