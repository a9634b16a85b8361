#include "core/MusicController.h"

#include "core/AudioManager.h"

void MusicController::Start() {
    Managers::AudioManager* audio = Managers::AudioManager::Instance();
    if (isUpgradeScene) {
        audio->PlayAmbianceSfx(false);
        audio->PlayMusic(false);
        audio->PlayUpgradeMusic(true);
        audio->SwitchToUpgradeSnapshot();
    } else {
        audio->PlayUpgradeMusic(false);
        audio->PlayAmbianceSfx(true);
        audio->PlayMusic(true);
        audio->SwitchToNormalSnapshot();
    }
}
