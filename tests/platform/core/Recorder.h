#pragma once
// A component that writes every lifecycle callback it gets to a journal as "who:Callback".

#include <string>

#include "platform/core/Runtime.h"
#include "tests/support/EngineTest.h"

namespace core_test {

struct Recorder : engine::Component {
    Recorder(testing_support::Journal* journal, std::string name, bool updates = false)
        : j(journal), who(std::move(name)), recordUpdates(updates) {}
    testing_support::Journal* j = nullptr;
    std::string who;
    bool recordUpdates = false;  // Update and LateUpdate
    bool recordFixed = false;
    void Awake() override { j->Add(who, "Awake"); }
    void OnEnable() override { j->Add(who, "OnEnable"); }
    void Start() override { j->Add(who, "Start"); }
    void Update() override {
        if (recordUpdates) j->Add(who, "Update");
    }
    void FixedUpdate() override {
        if (recordFixed) j->Add(who, "FixedUpdate");
    }
    void LateUpdate() override {
        if (recordUpdates) j->Add(who, "LateUpdate");
    }
    void OnDisable() override { j->Add(who, "OnDisable"); }
    void OnDestroy() override { j->Add(who, "OnDestroy"); }
};

inline Recorder* AddRecorder(engine::GameObject* go, testing_support::Journal& j, std::string who,
                             bool updates = false) {
    return go->AddComponent<Recorder>(&j, std::move(who), updates);
}

using Lines = std::vector<std::string>;

}  // namespace core_test
