#pragma once
// The day counter: shows "DAY {0}" with the saved day and moves the saved day on when the level ends.

#include "platform/core/GameObject.h"

/// Its label by child index: LevelNumberLayout.
class LevelNumber final : public engine::Component {
public:
    /// Handler of ONLevelEnd, won or lost: saves the next day once. The label keeps today's number.
    void OnLevelEnd(bool isSuccess);

    static constexpr const char* kDayKey = "CurrentLevelNumber";  // save store, default 1

protected:
    void Start() override;

private:
    int _levelNumber = 0;
};
