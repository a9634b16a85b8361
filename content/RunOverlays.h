#pragma once
// What sits around a run on a level's HUD canvas (hearts, the restart button and its popups, the
// settings button and popup, mute and pause, the first-play tutorial, the frame-rate read-out), and
// the start-up services a scene carries (the privacy notice with its link, the notification manager).
// Each is laid out by child index as its component reads it.

#include "platform/core/GameObject.h"

class AdController;
class AdForCoinPanel;
class MoveTutorial;
class SettingsOption;
namespace Managers {
class NotificationManager;
}
namespace UI {
class FPSDisplay;
class GetMoreHeart;
class HeartManager;
class LeaveScreen;
class LinkOpener;
class MuteButton;
class PauseButton;
class PrivacyPolicyPanel;
class ReloadButton;
namespace Settings {
class SettingsButton;
class SettingsPanel;
}  // namespace Settings
}  // namespace UI

namespace content {

/// The hearts (top right): the count, and "FULL" or the time to the next heart.
UI::HeartManager* BuildHearts(engine::Transform* hud);

struct RestartOverlays {
    UI::ReloadButton* restartButton = nullptr;
    UI::LeaveScreen* leaveScreen = nullptr;   // opened by the restart button
    UI::GetMoreHeart* outOfHearts = nullptr;  // opened when a try finds no heart
};
/// The restart button and, drawn over everything built so far, the leave popup and the out-of-hearts
/// popup (both closed).
RestartOverlays BuildRestart(engine::Transform* hud);

struct SettingsOverlays {
    UI::Settings::SettingsButton* button = nullptr;
    UI::Settings::SettingsPanel* panel = nullptr;  // closed
    SettingsOption* sound = nullptr;
    SettingsOption* music = nullptr;
    SettingsOption* vibration = nullptr;
    UI::LinkOpener* policyLink = nullptr;  // opens UI::PrivacyPolicyAddress()
};
/// The settings button and its popup of three toggles and the privacy-policy link (there the link
/// can be reached at any time, not only during the notice's 0.6 s).
SettingsOverlays BuildSettings(engine::Transform* hud);

struct MutePause {
    UI::MuteButton* mute = nullptr;  // with snapshots of its own in the audio manager's mixer
    UI::PauseButton* pause = nullptr;
};
MutePause BuildMuteAndPause(engine::Transform* hud);

/// The joystick hint and objective overlay; it hides itself for good once the tutorial was done.
/// Nothing in it takes the pointer, so the joystick beneath stays usable.
MoveTutorial* BuildMoveTutorial(engine::Transform* hud);

/// Set to anything but empty or "0", this environment variable shows the frame-rate read-out.
inline constexpr const char* kShowFpsVariable = "BRAMBLETON_SHOW_FPS";
bool FrameRateAskedFor();

/// The frame-rate read-out (top left, under the gas gauge); built inactive unless `show`.
UI::FPSDisplay* BuildFpsReadout(engine::Transform* hud, bool show);

struct AdPlaceholders {
    AdController* adBreak = nullptr;      // a full-screen overlay; breaks only from build index 5
    AdForCoinPanel* coinOffer = nullptr;  // closed, and nothing opens it
};
/// The ad-break overlay (drawn over everything built so far) and the coins-for-an-ad popup.
AdPlaceholders BuildAdPlaceholders(engine::Transform* hud);

struct RunOverlays {
    UI::HeartManager* hearts = nullptr;
    RestartOverlays restart;
    SettingsOverlays settings;
    MutePause mutePause;
    MoveTutorial* tutorial = nullptr;
    UI::FPSDisplay* fps = nullptr;
    AdPlaceholders ads;
};
/// All of the above in drawing order: the tutorial over the HUD, the buttons over it, then the popups,
/// the ad-break overlay last.
RunOverlays BuildRunOverlays(engine::Transform* hud, bool showFps);

struct StartupServices {
    engine::GameObject* canvas = nullptr;  // a screen canvas of its own, drawn over the scene's others
    UI::PrivacyPolicyPanel* privacyNotice = nullptr;
    UI::LinkOpener* policyLink = nullptr;  // on the notice, opens UI::PrivacyPolicyAddress()
    Managers::NotificationManager* notifications = nullptr;
};
/// The privacy notice (gone 0.6 s after the scene starts) and the notification manager, for the scene
/// that opens the game.
StartupServices BuildStartupServices();

}  // namespace content
