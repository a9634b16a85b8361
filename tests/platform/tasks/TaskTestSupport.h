#pragma once
// Shared pieces of the task tests: where a continuation ran, a component that runs a callback in its
// frame update, and a captured engine log.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace tasks_test {

struct Mark {
    int frame;
    engine::Stage stage;
    bool operator==(const Mark&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Mark& m) {
    return os << "frame " << m.frame << " stage " << static_cast<int>(m.stage);
}
inline Mark Here() {
    return {engine::Time::frameCount(), engine::Runtime::Current().currentStage()};
}

struct Driver : engine::Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class TaskTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Log::SetSink({});
    }
    Driver* AddDriver() { return engine::GameObject::Create("driver")->AddComponent<Driver>(); }
    std::vector<std::string> errors;
};

}  // namespace tasks_test
