#pragma once
// The two end screens laid out as their controllers read them, in their opening state: faded out, not
// interactive, panels at scale 0, buttons, message and icon hidden.

#include "economy/RewardPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "ui/FailScreenController.h"
#include "ui/ShineMovement.h"
#include "ui/SuccessScreenController.h"

namespace screens_test {

using engine::GameObject;
using engine::Transform;

inline GameObject* Make(const char* name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go;
}
template <class T>
T* MakeWith(const char* name, Transform* parent) {
    return Make(name, parent)->AddComponent<T>();
}
inline engine::CanvasGroup* HiddenGroup(GameObject* go) {
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->set_alpha(0.0f);
    group->interactable = false;
    group->blocksRaycasts = false;
    return group;
}

/// A reward panel: two rows, each with a count label and a hidden reward object holding a coins label.
inline RewardPanel* MakeRewardPanel(Transform* parent) {
    GameObject* panel = Make("RewardPanel", parent);
    for (const char* row : {"Kills", "Distance"}) {
        GameObject* r = Make(row, panel->transform());
        MakeWith<engine::Text>("Count", r->transform());
        GameObject* reward = Make("Reward", r->transform());
        MakeWith<engine::Text>("Coins", reward->transform());
        reward->SetActive(false);
    }
    panel->transform()->set_localScale(engine::Vector3::zero());
    return panel->AddComponent<RewardPanel>();
}

inline ShineMovement* MakeShine(Transform* parent) {
    GameObject* go = Make("Shine", parent);
    go->AddComponent<engine::Image>()->set_enabled(false);
    auto* shine = go->AddComponent<ShineMovement>();
    shine->moveDuration = 0.5f;
    return shine;
}

struct FailScreen {
    GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    Transform* panel = nullptr;
    engine::Text *body = nullptr, *header = nullptr, *price = nullptr;
    GameObject* cavity = nullptr;
    engine::Button *revive = nullptr, *tryAgain = nullptr;
    ShineMovement* shine = nullptr;
    RewardPanel* reward = nullptr;

    static FailScreen Build(Transform* parent = nullptr) {
        FailScreen s;
        s.root = Make("FailScreen", parent);
        s.group = HiddenGroup(s.root);
        Transform* t = s.root->transform();
        Make("Background", t);
        Make("Spacer", t);
        s.panel = Make("Panel", t)->transform();
        s.panel->set_localScale(engine::Vector3::zero());
        GameObject* bodyBox = Make("BodyBox", s.panel);
        s.body = MakeWith<engine::Text>("Body", bodyBox->transform());
        s.body->text = "scene body";
        s.cavity = Make("TryAgainCavity", s.panel);
        Make("Decoration", s.panel);
        GameObject* headerBox = Make("HeaderBox", s.panel);
        Make("HeaderIcon", headerBox->transform());
        s.header = MakeWith<engine::Text>("Header", headerBox->transform());
        s.header->text = "scene header";
        GameObject* revive = Make("UpgradeButton", s.panel);
        s.revive = revive->AddComponent<engine::Button>();
        Make("Caption", revive->transform());
        GameObject* priceBox = Make("Price", revive->transform());
        s.price = MakeWith<engine::Text>("PriceLabel", priceBox->transform());
        s.shine = MakeShine(revive->transform());
        revive->SetActive(false);
        s.tryAgain = MakeWith<engine::Button>("TryAgainButton", s.panel);
        s.tryAgain->gameObject()->SetActive(false);
        s.reward = MakeRewardPanel(s.panel);
        s.root->AddComponent<UI::FailScreenController>();
        return s;
    }
};

struct SuccessScreen {
    GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    Transform *banner = nullptr, *continueRect = nullptr;
    GameObject *icon = nullptr, *message = nullptr;
    engine::Button* continueButton = nullptr;
    ShineMovement* shine = nullptr;
    engine::UIParticle *left = nullptr, *right = nullptr;
    RewardPanel* reward = nullptr;

    static SuccessScreen Build(Transform* parent = nullptr) {
        SuccessScreen s;
        s.root = Make("SuccessScreen", parent);
        s.group = HiddenGroup(s.root);
        Transform* t = s.root->transform();
        Make("Background", t);
        s.banner = Make("LevelComplete", t)->transform();
        s.banner->set_localScale(engine::Vector3::zero());
        Make("Ribbon", s.banner);
        Make("Caption", s.banner);
        s.icon = Make("CompleteIcon", s.banner);
        s.icon->SetActive(false);
        s.message = Make("Message", t);
        s.message->SetActive(false);
        GameObject* cont = Make("ContinueButton", t);
        s.continueRect = cont->transform();
        s.continueRect->set_localScale(engine::Vector3::zero());
        s.continueButton = cont->AddComponent<engine::Button>();
        Make("Caption", s.continueRect);
        s.shine = MakeShine(s.continueRect);
        s.left = MakeWith<engine::UIParticle>("BurstLeft", t);
        s.right = MakeWith<engine::UIParticle>("BurstRight", t);
        s.reward = MakeRewardPanel(t);
        s.root->AddComponent<UI::SuccessScreenController>();
        return s;
    }
};

}  // namespace screens_test
