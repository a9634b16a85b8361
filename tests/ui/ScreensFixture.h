#pragma once
// A fresh engine, in-memory stores and a wall clock the test moves, with the popup layouts the
// screens fetch by child index.

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/Time.h"
#include "platform/storage/Storage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/Children.h"
#include "tests/support/StoreTest.h"

namespace screens_test {

class ScreensTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::SetWallClock([this] { return now; });
    }
    void TearDown() override {
        StoreTest::TearDown();
        engine::SetWallClock({});
    }

    template <class T>
    static T* AddChild(engine::GameObject* parent, int index, const char* name) {
        return testing_support::AddChild<T>(parent, index, name);
    }

    /// A closed popup as scenes lay them out: a root with a CanvasGroup (alpha 0, neither
    /// interactable nor blocking), the panel at child 1 (scale 0) with a button at 1/3 and an
    /// inactive close button at 1/4.
    struct Popup {
        engine::GameObject* root = nullptr;
        engine::CanvasGroup* group = nullptr;
        engine::RectTransform* panel = nullptr;
        engine::Button* action = nullptr;
        engine::Button* close = nullptr;
    };
    static Popup MakePopup(const char* name) {
        Popup p;
        p.root = engine::GameObject::Create(name);
        p.root->AddComponent<engine::RectTransform>();
        p.group = p.root->AddComponent<engine::CanvasGroup>();
        p.group->set_alpha(0.0f);
        p.group->interactable = false;
        p.group->blocksRaycasts = false;
        p.panel = AddChild<engine::RectTransform>(p.root, 1, "Panel");
        p.panel->transform()->set_localScale(engine::Vector3::zero());
        p.action = AddChild<engine::Button>(p.panel->gameObject(), 3, "Action");
        p.action->gameObject()->AddComponent<engine::RectTransform>();
        p.close = AddChild<engine::Button>(p.panel->gameObject(), 4, "Close");
        p.close->gameObject()->AddComponent<engine::RectTransform>();
        p.close->gameObject()->SetActive(false);
        return p;
    }

    /// Frames until the popup's group is open (at most `limit`).
    void FramesUntilOpen(const Popup& p, int limit = 200) {
        for (int i = 0; i < limit && !p.group->interactable; ++i) Frames(1);
        ASSERT_TRUE(p.group->interactable);
    }

    engine::DateTime now = engine::DateTime::FromParts(2024, 5, 1, 12, 0, 0);
};

}  // namespace screens_test
