/*
 * Builds the object tree that the garage components search, and hands back pointers to the parts a
 * test wants to look at. Build makes the panel with its buttons first and the column of stat rows
 * after it, filling one record per item as it goes. The nesting and the order of children are part
 * of the contract with the components, so a change to either belongs together with a change to the
 * code that looks the parts up.
 */
#pragma once
// A garage laid out as its components read it: a panel of five slots with one upgrade button each, and
// a column of six slots with one stat row each.

#include <array>

#include "economy/StatData.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradePanel.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace economy_test {

// Plain pointers into the objects made by Build. The record deletes nothing, and its pointers are
// good for as long as those objects live.
struct ButtonParts {
    UpgradeButton* component = nullptr;
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::Text* price = nullptr;
    engine::ProceduralProgressBar* bar = nullptr;
    engine::ParticleSystem* particle = nullptr;
};

struct RowParts {
    StatData* component = nullptr;
    engine::Text* value = nullptr;
    engine::ProceduralProgressBar* bar = nullptr;
};

struct GarageUi {
    std::array<ButtonParts, 5> buttons;  // by UpgradeType value
    std::array<RowParts, 6> rows;        // by StatType value

    // Buttons start 900 to one side of their slot and rows 900 to the other. These are local
    // positions, so the slot itself marks the place with no offset.
    static constexpr engine::Vector3 kButtonStart{900, 0, 0};  // each item's place before its slide
    static constexpr engine::Vector3 kRowStart{-900, 0, 0};

    static GarageUi Build() {
        using engine::GameObject;
        GarageUi ui;
        auto* panel = GameObject::Create("UpgradePanel");
        // The panel component is added while the panel has no children, so it can find the slots
        // and buttons only after this call.
        panel->AddComponent<UpgradePanel>();
        for (int i = 0; i < 5; ++i) {
            auto* slot = GameObject::Create("Slot", panel->transform());
            auto* go = GameObject::Create("UpgradeButton", slot->transform());
            go->transform()->set_localPosition(kButtonStart);
            go->AddComponent<engine::RectTransform>();
            // A reference into the result, so each assignment below fills the record that is
            // returned.
            ButtonParts& b = ui.buttons[i];
            b.button = go->AddComponent<engine::Button>();
            // The button's direct children are Face, PriceTag, Progress and Sparkle, in this
            // order. The icon sits two levels below the button and the name three, because the
            // name has a box of its own.
            auto* face = GameObject::Create("Face", go->transform());
            b.icon = GameObject::Create("Icon", face->transform())->AddComponent<engine::Image>();
            auto* nameBox = GameObject::Create("NameBox", face->transform());
            b.name = GameObject::Create("Name", nameBox->transform())->AddComponent<engine::Text>();
            auto* priceTag = GameObject::Create("PriceTag", go->transform());
            b.price = GameObject::Create("Price", priceTag->transform())->AddComponent<engine::Text>();
            auto* progress = GameObject::Create("Progress", go->transform());
            b.bar = GameObject::Create("Bar", progress->transform())
                        ->AddComponent<engine::ProceduralProgressBar>();
            b.bar->set_segmentCount(5);
            b.particle =
                GameObject::Create("Sparkle", go->transform())->AddComponent<engine::ParticleSystem>();
            // With both switched off, the effect does not start by itself and ends after one run,
            // so a test that sees it playing knows that something started it.
            b.particle->main.playOnAwake = false;
            b.particle->main.loop = false;
            // Added last, when everything below the button exists. Its fields are set after
            // AddComponent returns, so code that runs during that call does not see them yet.
            b.component = go->AddComponent<UpgradeButton>();
            // The loop index is the enum value, which keeps the array position and the type the
            // same. Every button gets all five icon names, listed in the order of the types.
            b.component->_upgradeType = static_cast<UpgradeType>(i);
            b.component->_upgradeIcons = {"icon_engine", "icon_durability", "icon_shield", "icon_gas",
                                          "icon_weapon"};
            b.component->_upgradeParticle = b.particle;
        }
        auto* column = GameObject::Create("Stats");
        for (int i = 0; i < 6; ++i) {
            auto* slot = GameObject::Create("Slot", column->transform());
            auto* go = GameObject::Create("StatRow", slot->transform());
            go->transform()->set_localPosition(kRowStart);
            go->AddComponent<engine::RectTransform>();
            // Here the bar is the first child and the value text the second, both directly below
            // the row, unlike the deeper nesting of the buttons.
            RowParts& r = ui.rows[i];
            r.bar = GameObject::Create("Bar", go->transform())->AddComponent<engine::ProceduralProgressBar>();
            r.bar->set_segmentCount(1);
            r.value = GameObject::Create("Value", go->transform())->AddComponent<engine::Text>();
            // As with the buttons, the component comes after its children and learns its type once
            // it has been added.
            r.component = go->AddComponent<StatData>();
            r.component->_statType = static_cast<StatType>(i);
        }
        return ui;
    }
};

}  // namespace economy_test
