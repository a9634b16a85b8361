#pragma once
// Schedules the game's one local notification, every 12 hours, once per installation: the preference
// store remembers that it was done, and every later launch does nothing.

#include "platform/core/GameObject.h"
#include "platform/sdk/LocalNotifications.h"

namespace Managers {

class NotificationManager final : public engine::Component {
public:
    static constexpr const char* kSentKey = "NotificationSent";  // present (any value): already scheduled
    static constexpr const char* kChannelId = "game_channel";
    static constexpr double kRepeatSeconds = 12 * 3600.0;

protected:
    void Start() override;

private:
    void GameNotification();
    void ONShootingRangeMoneyCount(int obj);
    void FortuneWheelNotification();
    void SkinNotification();
    void MoneyNotification();
    void CompetitionNotification();
};

}  // namespace Managers
