#include "game/flow/background_music.h"

#include "engine/core/fields.h"
#include "foundation/sound/sound_manager.h"

void BackgroundMusic::Start() {
    StartRoutine(CoPlay());
}

Routine BackgroundMusic::CoPlay() {
    // The system service starts the sound manager during Main's start-up, which may come later.
    while (!Zenlo::SoundManager::Instance()) co_yield NextFrame{};
    Zenlo::SoundManager::Instance()->PlayBgm(bgmName, volume);
}

void BackgroundMusic::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("bgmName", bgmName);
    v("volume", volume);
}
