#pragma once
// A pooled effect that shakes the camera: switched on at a hit, it emits one impulse and switches
// itself off (back to its pool) 0.1 s after the impulse has ended.
#include "engine/core/component.h"
#include "engine/core/object.h"

class ImpulseSource;

class JustCameraShake : public Component {
public:
    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<ImpulseSource> cameraShake;
    /// Seconds since it was switched on.
    float time = 0;
};
