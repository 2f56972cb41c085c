#pragma once
// The ears of the scene, on the main camera's node. Sound is not positional here, so the listener
// only carries the global volume.
#include "engine/core/component.h"

class AudioListener final : public Component {
public:
    /// Multiplies everything that plays; 0 to 1, default 1.
    static float Volume();
    static void SetVolume(float volume);
};
