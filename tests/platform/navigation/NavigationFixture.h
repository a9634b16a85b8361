#pragma once
// A small walkable level built through the scene loader, and agents on it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/build/NavMeshSurface.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

namespace nav_test {

using namespace engine;

class NavigationTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        Log::SetSink({});
        EngineTest::TearDown();
    }

    static GameObject* Ground(Vector3 center, float width, float depth) {
        auto* go = GameObject::Create("Ground");
        go->transform()->set_position(center);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Plane(width, depth, 4, 4);
        go->AddComponent<NavMeshSource>();
        return go;
    }
    static GameObject* Block(Vector3 center, Vector3 size) {
        auto* go = GameObject::Create("Block");
        go->transform()->set_position(center);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Box(size);
        go->AddComponent<NavMeshSource>()->area = NavMeshArea::NotWalkable;
        return go;
    }
    /// Loads a level of the given layout with a nav-mesh surface after it.
    void LoadLevel(const std::function<void()>& layout, int index = 1) {
        rt().RegisterScene(index, "Level" + std::to_string(index), [layout](Scene&) {
            layout();
            GameObject::Create("NavMesh")->AddComponent<NavMeshSurface>();
        });
        SceneManager::LoadSceneImmediate(index);
    }
    /// A 40 x 40 field with a wall across its middle, from x = -12 to 12 at z = 0.
    void LoadWalledField() {
        LoadLevel([] {
            Ground({0, 0, 0}, 40, 40);
            Block({0, 1, 0}, {24, 2, 1});
        });
    }
    static NavMeshAgent* Agent(Vector3 at, const char* name = "Agent") {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(at);
        return go->AddComponent<NavMeshAgent>();
    }
    /// Runs frames until pred holds; false if it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    /// Errors logged from here to the end of the test.
    void CaptureLog() { errors.emplace(LogLevel::Error); }
    std::vector<std::string> Errors() const { return errors->lines(); }
    std::optional<testing_support::LogCapture> errors;
};

inline float Flat(Vector3 a, Vector3 b) {
    return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

}  // namespace nav_test
