#pragma once
// Unattended play of the screens between runs, as a player taps them: pointer presses on the buttons
// the player sees, never calls to their handlers. On a fail screen it takes the garage when an upgrade is
// affordable and tries again otherwise; in the garage it buys the affordable upgrades cheapest first and
// drives back; on a success screen it continues. Each scene change, reward and purchase goes on `out`.

#include <ostream>
#include <string_view>

#include "platform/core/Object.h"

namespace engine {
class Component;
}

namespace app {

/// True for the build indices of levels (every registered scene but the loading scene and the garage).
bool IsLevelScene(int buildIndex);

/// True when a press at the centre of `widget`'s rectangle would reach it (shown, on top, taking presses).
bool Pressable(const engine::Component* widget);

/// A pointer press and release at the centre of `widget`'s rectangle, made only when the widget is what
/// a player would hit there (shown, on top, taking presses). False when it was not pressed.
bool PressOnScreen(const engine::Component* widget);

class FlowPilot {
public:
    explicit FlowPilot(std::ostream& out) : out_(out) {}

    /// After each frame outside a run: notes a new scene and plays the garage.
    void Tend();
    /// On the end screen of the run that just ended: true once its buttons are shown.
    bool EndScreenReady() const;
    /// True once the end screen has come up in full: every button it shows is there to press, done
    /// popping in, its shine sweeping.
    bool EndScreenFullyUp() const;
    /// Presses the end screen's button the player would choose; false while none can be pressed.
    bool LeaveEndScreen();
    /// The wallet now (0 before the wallet exists).
    static int Coins();
    /// One line of the flow, stamped with the program's frame and game time.
    void Line(std::string_view text);
    /// Writes a line for a scene loaded since the last call.
    void NoteSceneChange();

private:
    void PlayGarage();

    std::ostream& out_;
    int sceneLoads_ = 0;
    int garageFrames_ = 0;
    unsigned refused_ = 0;  // upgrades whose press bought nothing in this garage visit, by UpgradeType bit
};

}  // namespace app
