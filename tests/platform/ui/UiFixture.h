#pragma once

#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace ui_test {

/// A 1920 x 1080 screen canvas and widgets placed on it by centre and size in pixels.
class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    engine::RectTransform* Widget(const char* name, engine::Vector2 center, engine::Vector2 size,
                                  engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent ? parent : canvasObject->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        go->transform()->set_position({center.x, center.y, 0});
        return rt;
    }
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
