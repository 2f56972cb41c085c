#pragma once
// The main scene's music, played through the sound manager so that whatever silences every sound
// (an interstitial advert) silences it too. Once no advert is showing it starts again.
#include <string>

#include "engine/core/component.h"

class BackgroundMusic final : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    /// Clip name as the sound manager resolves it.
    std::string bgmName = "Sounds/Bgm";
    /// dB.
    float volume = 0;
};
