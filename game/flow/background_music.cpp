/*
 * Checks every frame whether the music is silent and starts it again unless an advert is playing.
 * Polling means that nothing has to announce the end of an advert or of the clip.
 */
#include "game/flow/background_music.h"

#include "engine/core/fields.h"
#include "foundation/sound/sound_manager.h"
#include "game/flow/main.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/system_service.h"

namespace {
// A missing link anywhere in the chain from Main to the ad service counts as no advert, so music
// can start without ads.
bool AdvertShowing() {
    Main* main = Main::instance.Get();
    Zenlo::HyperCasual::SystemService* service = main ? main->systemService.Get() : nullptr;
    Zenlo::HyperCasual::AdService* ads = service ? service->adService.Get() : nullptr;
    return ads && ads->Playing();
}
}  // namespace

void BackgroundMusic::Update() {
    // The system service starts the sound manager during Main's start-up.
    Zenlo::SoundManager* sounds = Zenlo::SoundManager::Instance();
    if (!sounds || sounds->BgmPlaying() || AdvertShowing()) return;
    sounds->PlayBgm(bgmName, volume);
}

void BackgroundMusic::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("bgmName", bgmName);
    v("volume", volume);
}
