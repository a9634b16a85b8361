#pragma once
// Starts the game-analytics SDK when its scene starts; on an iPhone it first asks for the user's
// tracking authorisation and starts the SDK whatever the answer.

#include "platform/core/GameObject.h"
#include "platform/sdk/GameAnalytics.h"

namespace Managers {

class AnalyticsInit final : public engine::Component, public engine::IGameAnalyticsATTListener {
public:
    void GameAnalyticsATTListenerNotDetermined() override;
    void GameAnalyticsATTListenerRestricted() override;
    void GameAnalyticsATTListenerDenied() override;
    void GameAnalyticsATTListenerAuthorized() override;

protected:
    void Start() override;
};

}  // namespace Managers
